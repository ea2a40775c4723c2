// The rating prompt: on the third and the fifth launch until the player rated or closed it.
#include "game/LaunchFixture.h"
#include "game/presentation/Rating.h"

using namespace gametest;

namespace {

class RatingPrompt : public LaunchTest {
protected:
    // Matches a part of any line the present world has logged. "launches: 1" would also be found
    // in "launches: 10", so counts checked this way have to stay below ten.
    bool logged(const std::string& line) {
        for (const auto& l : w->log().lines())
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
};

TEST_F(RatingPrompt, ShowsOnTheThirdAndFifthLaunchUntilAnswered) {
    enum class Answer { None, Rate, Close };
    for (Answer answer : {Answer::None, Answer::Rate, Answer::Close}) {
        // Both are reset so each answer begins from a fresh install. Otherwise the second pass
        // would count on from 7 and its first check, for "launches: 1", would fail.
        store = {};
        prefs = nullptr;
        std::vector<int> shownOn;
        for (int n = 1; n <= 6; ++n) {
            launch();
            EXPECT_TRUE(logged("launches: " + std::to_string(n))) << n;
            if (!shown("grp_rate")) continue;
            shownOn.push_back(n);
            EXPECT_EQ(textOf("t_rate_title"), "please rate this game");
            // A restart in the same launch asks again until answered.
            game::GameCore::instance->RestartGame();
            frames(*w, 2);
            EXPECT_TRUE(shown("grp_rate")) << n;
            if (answer == Answer::Rate) {
                tapUi(*w, "btn_rate_yes");
                ASSERT_EQ(app(*w).urls.size(), 1u);
                EXPECT_EQ(app(*w).urls[0], "market://details?id=com.quorvane.game");
            } else if (answer == Answer::Close) {
                tapUi(*w, "btn_rate_no");
                EXPECT_TRUE(app(*w).urls.empty());
            }
            if (answer != Answer::None) {
                // Rate() by itself leaves the dialog up, as a RatingAlone test below shows, so
                // tapping "yes" has to do more than call it for the group to be gone here.
                EXPECT_FALSE(shown("grp_rate"));
                EXPECT_EQ(prefs->getInt("rated"), 1);
            }
        }
        // Unanswered, the prompt returns on the fifth launch. Either answer on the third sets
        // "rated", so the fifth passes without it.
        const std::vector<int> expected = answer == Answer::None ? std::vector<int>{3, 5} : std::vector<int>{3};
        EXPECT_EQ(shownOn, expected) << static_cast<int>(answer);
    }
}

TEST_F(RatingPrompt, TheDialogSpeaksThePlayersLanguage) {
    // The launch adds itself to the stored count: 2 becomes the third launch, which shows the
    // prompt.
    store.setInt("launches", 2);
    launch("French");
    ASSERT_TRUE(shown("grp_rate"));
    EXPECT_EQ(textOf("t_rate_title"), "MERCI DE NOTER CE JEU");
    EXPECT_EQ(textOf("t_rate_opinion"), "VOTRE AVIS COMPTE POUR MOI.");
    // The space before the question mark is a no-break one, which keeps the mark from wrapping
    // onto a line by itself; an ordinary space would fail this comparison.
    EXPECT_EQ(textOf("t_rate_question"), "VOULEZ-VOUS NOTER CE JEU\u00A0?");
    EXPECT_EQ(textOf("btn_rate_yes"), "OUI");
    EXPECT_EQ(textOf("btn_rate_no"), "NON");
}

TEST_F(RatingPrompt, TheBackKeyClosesThePromptAndNothingUnderIt) {
    // The keyboard's Escape and a controller's east button are the same back key.
    for (bool pad : {false, true}) {
        store = {};
        store.setInt("launches", 2);
        store.setInt("opened", 1);
        prefs = nullptr;
        launch();
        ASSERT_TRUE(shown("grp_rate"));
        ASSERT_TRUE(shown("pnl_start"));
        // Press and release each get their own frame, so the second call is a new press rather
        // than a key still held.
        auto back = [&] {
            if (pad) w->input().queuePad(engine::PadButton::East, true);
            else w->input().queueKey(engine::Key::Escape, true);
            w->runFrame(kFrame);
            if (pad) w->input().queuePad(engine::PadButton::East, false);
            else w->input().queueKey(engine::Key::Escape, false);
            w->runFrame(kFrame);
        };
        back();
        EXPECT_FALSE(shown("grp_rate")) << pad;
        EXPECT_EQ(prefs->getInt("rated"), 1) << "closed like its \"no\", for good";
        EXPECT_FALSE(shown("pnl_exit")) << "the exit question stays closed under the prompt";
        EXPECT_TRUE(shown("pnl_start"));
        // With the prompt gone, the back key is the title's again.
        back();
        EXPECT_TRUE(shown("pnl_exit")) << pad;
    }
}

// The component alone, on a store as a test sets it.
class RatingAlone : public GameTest {
protected:
    // Builds a new world on each call, destroying the previous one along with its group and the
    // Rating returned from it. The group starts hidden and is handed over before the first frame,
    // where the component decides whether to show it.
    game::Rating& start(engine::MemoryPreferences values) {
        w = makeWorld();
        w->setPreferences(std::make_unique<engine::MemoryPreferences>(std::move(values)));
        group = &w->createObject("grp_rate");
        group->setActive(false);
        auto& r = w->createObject("Rating").addComponent<game::Rating>();
        r.grp_rate = group;
        frames(*w, 1);
        return r;
    }
    std::unique_ptr<engine::World> w;
    engine::SceneObject* group = nullptr;
};

TEST_F(RatingAlone, AFreshInstallCountsAsTheFirstLaunch) {
    start({});
    EXPECT_EQ(w->log().lines().back().find("launches: 1") != std::string::npos, true) << w->log().lines().back();
    EXPECT_FALSE(group->activeSelf());
}

TEST_F(RatingAlone, AnyRatedValueButZeroCountsAsRated) {
    for (int rated : {1, -1, 7}) {
        engine::MemoryPreferences p;
        // With the component alone, the stored number is taken as this launch's own, so 3 is due
        // for the prompt and just "rated" holds it back.
        p.setInt("launches", 3);
        p.setInt("rated", rated);
        start(p);
        EXPECT_FALSE(group->activeSelf()) << rated;
    }
}

TEST_F(RatingAlone, RateOpensTheStoreAndLeavesTheDialogAsItIs) {
    engine::MemoryPreferences p;
    p.setInt("launches", 5);
    auto& r = start(p);
    ASSERT_TRUE(group->activeSelf());
    // Changed after the first frame, and the link still carries it: the address is built when
    // Rate() is called, not at start.
    app(*w).bundleId = "org.example.chain";
    r.Rate();
    EXPECT_EQ(app(*w).urls, std::vector<std::string>{"market://details?id=org.example.chain"});
    EXPECT_TRUE(group->activeSelf());
    EXPECT_EQ(w->prefs().getInt("rated"), 1);
    r.CloseDialog();
    EXPECT_FALSE(group->activeSelf());
    r.ShowDialog();  // still possible by hand
    EXPECT_TRUE(group->activeSelf());
    r.GoURL("https://quorvane.example/");
    EXPECT_EQ(app(*w).urls.back(), "https://quorvane.example/");
}

} // namespace
