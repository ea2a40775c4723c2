// A whole seeded round on the real game scene, headless: play, dismiss the hint, steer into
// loose cars, crash, and read the game-over screen and the store.
#include <cmath>

#include "game/GameFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/arena/Tile.h"
#include "game/scenes/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/ChainLook.h"
#include "game/presentation/ChainMember.h"
#include "game/presentation/EdgeArrow.h"
#include "game/presentation/LooseCarMarker.h"
#include "game/presentation/SoundOptions.h"
#include "game/vehicles/FollowerController.h"

using namespace gametest;

namespace {

class Round : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        w = makeGameSceneWorld(7);
    }

    // A tap on the centre of the named UI object, as a player's finger would do it.
    void tap(const char* name) { tapUi(*w, name); }

    // The first launch's consent question, answered as soon as it comes up; then play, and the hint.
    void answerConsent() {
        frames(*w, 90);
        tap("btn_consent_personalised");
    }
    void answerConsentAndPlay() {
        answerConsent();
        tap("btn_play");
        tap("btn_how_to_play");
    }

    // Whether a car standing at (x, z) would have a floor under it.
    bool floorAt(float x, float z) const {
        for (auto* tile : w->findAllNamed("asphalt")) {
            const glm::vec3 p = tile->position(); // a tile covers (p.x - 2 .. p.x, p.z .. p.z + 2)
            if (x < p.x - 2 || x > p.x || z < p.z || z > p.z + 2) continue;
            for (auto* variant : tile->children()) {
                if (!variant->activeInHierarchy()) continue;
                for (auto* box : variant->getComponentsInChildren<engine::BoxCollider>())
                    if (!box->isTrigger() && !box->object().getComponent<engine::RigidBody>()) return true;
            }
            return false;
        }
        return false;
    }

    // Steers towards the loose car, turning away from holes and the edge just ahead.
    void steer(game::PlayerController& car) {
        const glm::vec3 pos = car.object().position();
        const glm::vec3 f = car.object().forward();
        const glm::vec3 right(f.z, 0, -f.x);
        int turn = 0;
        const glm::vec3 ahead = pos + f * 1.6f;
        if (!floorAt(ahead.x, ahead.z)) {
            // Turn to the side that has floor; prefer the arena's centre.
            turn = glm::dot(-pos, right) > 0 ? 1 : -1;
        } else if (auto* target = looseCar()) {
            const glm::vec3 d = target->position() - pos;
            const float side = glm::dot(glm::normalize(glm::vec3(d.x, 0, d.z)), right);
            const float front = glm::dot(d, f);
            if (front < 0 || std::fabs(side) > 0.12f) turn = side >= 0 ? 1 : -1;
        }
        car.TurnRight(turn > 0);
        car.TurnLeft(turn < 0);
    }

    engine::SceneObject* looseCar() const {
        for (auto* o : w->findAllWithTag("Follower")) {
            auto* fc = o->getComponent<game::FollowerController>();
            if (fc && !fc->follow) return o;
        }
        return nullptr;
    }

    std::unique_ptr<engine::World> w;
};

TEST_F(Round, TheConsentPopupHoldsARoundStartedInTheFirstSecondAndTakesEveryTap) {
    auto* core = game::GameCore::instance.get();
    tap("btn_play");
    tap("btn_how_to_play");
    auto* car = core->player->getComponent<game::PlayerController>();
    frames(*w, 90); // the popup comes up after a second of play
    ASSERT_TRUE(w->find("gdprpopup") != nullptr);
    EXPECT_EQ(w->time().timeScale(), 0.0f);
    const glm::vec3 held = car->object().position();
    // Taps on the screens under the popup reach nothing.
    tap("btn_pause");
    tap("btn_turn_left");
    frames(*w, 80);
    EXPECT_FALSE(core->pnl_pause->activeSelf());
    EXPECT_EQ(car->object().position(), held) << "the car stands while the popup is up";
    tap("btn_consent_personalised");
    EXPECT_EQ(w->find("gdprpopup"), nullptr);
    EXPECT_EQ(w->time().timeScale(), 1.0f);
    frames(*w, 20);
    EXPECT_NE(car->object().position(), held) << "the round goes on after the answer";
}

TEST_F(Round, TheCameraShowsSevenTilesAcrossInPortrait) {
    auto* cam = w->findComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    const glm::vec3 car = game::GameCore::instance->player->position();
    for (float aspect : {9.0f / 16.0f, 9.0f / 20.0f}) {
        const glm::mat4 m = cam->projectionMatrix(aspect) * cam->viewMatrix();
        for (float side : {-7.0f, 7.0f}) { // seven 2-unit tiles across, centred on the car
            const glm::vec4 clip = m * glm::vec4(car + glm::vec3(side, 0, 0), 1);
            EXPECT_LE(std::fabs(clip.x / clip.w), 1.0f) << "aspect " << aspect;
        }
    }
}

TEST_F(Round, TheLooseCarIsMarkedAndACarJoiningBursts) {
    auto* core = game::GameCore::instance.get();
    answerConsentAndPlay();
    frames(*w, 2);
    auto* loose = looseCar();
    ASSERT_NE(loose, nullptr);
    auto* marker = w->findComponent<game::LooseCarMarker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->arrow->activeInHierarchy());
    EXPECT_NEAR(marker->object().position().x, loose->position().x, 1e-4);
    EXPECT_NEAR(marker->object().position().z, loose->position().z, 1e-4);
    EXPECT_FALSE(marker->bursting());

    // The player's car touches it: it joins, the score pops, a burst goes off where it stood.
    const glm::vec3 at = loose->position();
    loose->deliverTriggerEnter(*core->player.get());
    ASSERT_EQ(core->score, 1);
    w->runFrame(kFrame);
    EXPECT_TRUE(marker->bursting());
    EXPECT_NEAR(marker->burst->position().x, at.x, 1e-4);
    EXPECT_TRUE(w->find("t_score")->getComponent<engine::Animator>()->playing("pop"));
    // The marker moved on to the next loose car.
    ASSERT_NE(looseCar(), nullptr);
    EXPECT_NE(looseCar(), loose);
    EXPECT_NEAR(marker->object().position().x, looseCar()->position().x, 1e-4);
    frames(*w, 60);
    EXPECT_FALSE(marker->bursting());
    EXPECT_FALSE(marker->burst->activeSelf());
}

TEST_F(Round, TheSoundPopupOpensOverItsButtonAndClosesAfterAChoice) {
    answerConsent();
    auto* options = w->findComponent<game::SoundOptions>();
    ASSERT_NE(options, nullptr);
    // Rolled out, it lets taps through to the title under it.
    auto* group = options->object().getComponent<engine::UiGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts());
    tap("btn_sound_options");
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_TRUE(options->is_visible);
    frames(*w, 30);
    tap("btn_sound_sfx");
    EXPECT_EQ(game::GlobalVars::sounds, "sfx_only");
    EXPECT_EQ(w->prefs().getString("sound_options"), "sfx_only");
    EXPECT_TRUE(w->find("img_tick") != nullptr) << "the choice is confirmed";
    EXPECT_TRUE(options->is_visible) << "for a moment";
    frames(*w, 60);
    EXPECT_FALSE(options->is_visible) << "then the popup closes";
    // Open and close by its button.
    tap("btn_sound_options");
    EXPECT_TRUE(options->is_visible);
    tap("btn_sound_options");
    EXPECT_FALSE(options->is_visible);
}

TEST_F(Round, TheGameOverScreenShowsTheMoneyEarnedAndANewBest) {
    auto* core = game::GameCore::instance.get();
    answerConsentAndPlay();
    core->AddMoney(5);
    core->AddMoney(5);
    core->AddScore(); // beats the best of 0 this fresh install started with
    core->GameOver();
    for (int i = 0; i < 80 * 5 && !core->pnl_gameover->activeSelf(); ++i) w->runFrame(kFrame);
    ASSERT_TRUE(core->pnl_gameover->activeSelf());
    frames(*w, 2);
    EXPECT_EQ(w->find("t_money_earned")->getComponent<engine::UiText>()->text(), "+ 10");
    EXPECT_TRUE(w->find("img_new_best") != nullptr);
}

TEST_F(Round, AScoreThatDoesNotBeatTheBestShowsNoRibbon) {
    w->prefs().setInt("best_score", 5);
    game::GameCore::instance->RestartGame();
    frames(*w, 3);
    auto* core = game::GameCore::instance.get();
    answerConsentAndPlay();
    core->AddScore();
    core->GameOver();
    for (int i = 0; i < 80 * 5 && !core->pnl_gameover->activeSelf(); ++i) w->runFrame(kFrame);
    frames(*w, 2);
    EXPECT_EQ(w->find("img_new_best"), nullptr);
    EXPECT_EQ(w->find("t_money_earned")->getComponent<engine::UiText>()->text(), "+ 0");
}

TEST_F(Round, PlayAdoptCrashAndTheGameOverScreen) {
    ASSERT_EQ(w->activeSceneName(), "game");
    auto* core = game::GameCore::instance.get();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(w->findAllNamed("asphalt").size(), 81u);
    EXPECT_EQ(w->prefs().getInt("launches"), 1);
    const int moneyBefore = core->money;

    // First launch: the consent question comes up after a second and covers the screens.
    frames(*w, 90);
    ASSERT_TRUE(w->find("gdprpopup") != nullptr);
    tap("btn_consent_non_personalised");
    EXPECT_EQ(w->find("gdprpopup"), nullptr);
    EXPECT_EQ(w->prefs().getInt("PA#1"), 1);

    tap("btn_play");
    ASSERT_TRUE(core->pnl_running->activeSelf());
    ASSERT_NE(looseCar(), nullptr);
    EXPECT_TRUE(playing(*w, "snd_music_main"));
    tap("btn_how_to_play");
    ASSERT_FALSE(core->pnl_how_to_play->activeSelf());

    auto* car = core->player->getComponent<game::PlayerController>();
    // Collect cars for up to 60 s of play, steering from what the scene shows.
    int frame = 0;
    for (; frame < 80 * 60 && core->score < 4 && !core->gameover; ++frame) {
        steer(*car);
        w->runFrame(kFrame);
    }
    ASSERT_FALSE(core->gameover) << "crashed after " << core->score << " cars";
    EXPECT_GE(core->score, 4);
    EXPECT_EQ(core->snake_length, core->score);
    int adopted = 0;
    for (auto* o : w->findAllWithTag("Follower"))
        adopted += o->getComponent<game::FollowerController>()->follow ? 1 : 0;
    EXPECT_EQ(adopted, core->snake_length);
    EXPECT_EQ(core->t_score->text(), std::to_string(core->score));

    // A banknote, if one lies on the arena, is worth 5.
    if (auto* note = w->find("money")) {
        const int m = core->money;
        note->deliverTriggerEnter(*core->player.get());
        EXPECT_EQ(core->money, m + 5);
    }

    // Drive straight off the arena.
    car->TurnLeft(false);
    car->TurnRight(false);
    for (int i = 0; i < 80 * 20 && !core->gameover; ++i) w->runFrame(kFrame);
    ASSERT_TRUE(core->gameover);
    EXPECT_TRUE(car->stopped);
    for (int i = 0; i < 80 * 4 && !core->pnl_gameover->activeSelf(); ++i) w->runFrame(kFrame);
    ASSERT_TRUE(core->pnl_gameover->activeSelf());
    EXPECT_FALSE(core->pnl_running->activeSelf());
    EXPECT_EQ(core->t_final_score->text(), std::to_string(core->score));
    EXPECT_EQ(core->best_score, core->score);
    EXPECT_EQ(w->prefs().getInt("best_score"), core->score);
    EXPECT_EQ(w->prefs().getInt("money"), core->money);
    EXPECT_GE(core->money, moneyBefore);

    // Play again: a fresh scene with the stored best score, straight on the round's hint.
    tap("btn_play_again");
    frames(*w, 2);
    auto* next = game::GameCore::instance.get();
    EXPECT_FALSE(next->pnl_start->activeSelf());
    EXPECT_TRUE(next->pnl_running->activeSelf());
    EXPECT_TRUE(next->pnl_how_to_play->activeSelf());
    EXPECT_FALSE(next->gameover);
    EXPECT_EQ(next->score, 0);
    EXPECT_NE(looseCar(), nullptr);
    EXPECT_EQ(next->best_score, w->prefs().getInt("best_score"));
    EXPECT_EQ(w->log().errorCount(), 0u);
}

// The game-over screen's two buttons: "play again" opens the next scene on the round's hint,
// "main menu" and the back key on the title; the request holds for one load only.
TEST_F(Round, PlayAgainOpensOnTheRoundAndMainMenuOnTheTitle) {
    struct Case { const char* how; bool onRound; };
    const Case cases[] = {{"btn_play_again", true}, {"btn_main_menu", false}, {"escape", false}};
    answerConsent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto* core = game::GameCore::instance.get();
        if (core->pnl_start->activeSelf()) tap("btn_play");
        if (core->pnl_how_to_play->activeSelf()) tap("btn_how_to_play");
        core->GameOver();
        for (int i = 0; i < 80 * 5 && !core->pnl_gameover->activeSelf(); ++i) w->runFrame(kFrame);
        ASSERT_TRUE(core->pnl_gameover->activeSelf());
        if (std::string(c.how) == "escape") {
            w->input().queueKey(engine::Key::Escape, true);
            w->runFrame(kFrame);
            w->input().queueKey(engine::Key::Escape, false);
        } else {
            tap(c.how);
        }
        frames(*w, 2);
        auto* next = game::GameCore::instance.get();
        EXPECT_EQ(next->pnl_start->activeSelf(), !c.onRound);
        EXPECT_EQ(next->pnl_running->activeSelf(), c.onRound);
        EXPECT_EQ(looseCar() != nullptr, c.onRound);
        EXPECT_EQ(playing(*w, "snd_music_main"), c.onRound);
        // And the load after it shows the title again, whatever asked for this one.
        next->RestartGame();
        frames(*w, 2);
        EXPECT_TRUE(game::GameCore::instance->pnl_start->activeSelf());
    }
}

// The rating prompt asks on the title: a scene that opens on the round leaves it for the next title.
TEST_F(Round, TheRatingPromptWaitsForTheTitleAfterPlayAgain) {
    w->prefs().setInt("launches", 3);
    answerConsentAndPlay();
    auto* core = game::GameCore::instance.get();
    core->GameOver();
    for (int i = 0; i < 80 * 5 && !core->pnl_gameover->activeSelf(); ++i) w->runFrame(kFrame);
    core->PlayAgain();
    frames(*w, 2);
    EXPECT_EQ(w->find("grp_rate"), nullptr);
    game::GameCore::instance->GameBackToMain();
    frames(*w, 2);
    EXPECT_NE(w->find("grp_rate"), nullptr);
}

// The steering buttons: in the window's lower corners on a tall phone and on a wide screen
// (not beside the portrait column), faint at rest and bright while held with the hit area as
// large, and gone within a fraction of a second of the crash.
TEST_F(Round, SteeringButtonsStandInTheWindowsCornersBrightenWhenHeldAndFadeAtTheCrash) {
    answerConsentAndPlay();
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 2400), glm::ivec2(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        w->app().setScreenSize(size);
        frames(*w, 2);
        for (const char* name : {"btn_turn_left", "btn_turn_right"}) {
            const glm::vec2 at = w->find(name)->getComponent<engine::RectTransform>()->windowCenter();
            const bool right = std::string(name) == "btn_turn_right";
            // The hit area's middle lies within a quarter of the window's width of its side.
            EXPECT_LT(right ? size.x - at.x : at.x, 0.25f * size.x) << name;
            EXPECT_GT(at.y, 0.5f * size.y) << name; // in the lower half (window pixels, y down)
        }
    }
    w->app().setScreenSize({540, 960});
    frames(*w, 2);
    auto* face = w->find("btn_turn_left")->children()[0]->getComponent<engine::UiImage>();
    const glm::vec4 rest = face->colour();
    const glm::vec2 at = w->find("btn_turn_left")->getComponent<engine::RectTransform>()->windowCenter();
    w->input().queuePointer({engine::PointerEvent::Type::Down, 1, at, 0});
    frames(*w, 1);
    EXPECT_GT(face->colour().a, 3 * rest.a);
    EXPECT_TRUE(game::GameCore::instance->player->getComponent<game::PlayerController>()->turn_left);
    w->input().queuePointer({engine::PointerEvent::Type::Up, 1, at, 0});
    frames(*w, 1);
    EXPECT_EQ(face->colour(), rest);

    auto* deck = w->find("grp_steering")->getComponent<engine::UiGroup>();
    EXPECT_EQ(deck->alpha(), 1.0f);
    game::GameCore::instance->GameOver();
    frames(*w, 12); // 0.15 s
    EXPECT_EQ(deck->alpha(), 0.0f);
}

// The round's counters: the score and the money held, white with a dark edge, the money in the
// top-left corner clear of the score, following every change.
TEST_F(Round, TheRoundShowsTheMoneyHeldBesideTheScore) {
    answerConsentAndPlay();
    auto* core = game::GameCore::instance.get();
    auto* money = w->find("t_round_money")->getComponent<engine::UiText>();
    frames(*w, 1);
    EXPECT_EQ(money->text(), std::to_string(core->money));
    core->AddMoney(5);
    frames(*w, 1);
    EXPECT_EQ(money->text(), std::to_string(core->money));
    for (auto* t : {money, core->t_score.get()}) {
        EXPECT_GT(t->edge().colour.a, 0.8f);
        EXPECT_GT(t->edge().width, 0.0f);
    }
    const glm::vec2 m = money->object().getComponent<engine::RectTransform>()->windowCenter();
    const glm::vec2 score = core->t_score->object().getComponent<engine::RectTransform>()->windowCenter();
    EXPECT_LT(m.x, score.x - 120); // 540 wide: its middle well to the left of the score
}

// Yours at a glance: a ring and heading mark under the player's car, a ring under every car of
// the chain; the nearest car of the tail the car could reach marked in the warning colour, and
// one warning when the car heads into it (and again only after it got clear).
TEST_F(Round, TheChainReadsAsYoursAndTheNearestTailCarWarns) {
    answerConsentAndPlay();
    auto* core = game::GameCore::instance.get();
    auto* look = w->findComponent<game::ChainLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(w->find("player_mark") != nullptr);
    // 1.5 s straight on from the middle: the chain of four lies along the way it came.
    frames(*w, 120);
    for (int i = 0; i < 4; ++i) {
        auto* loose = looseCar();
        ASSERT_NE(loose, nullptr);
        loose->deliverTriggerEnter(*core->player.get());
        frames(*w, 1);
    }
    ASSERT_FALSE(core->gameover);
    ASSERT_EQ(core->snake_length, 4);
    int rings = 0;
    for (auto* car : w->findAllWithTag("Follower")) {
        auto* member = car->getComponent<game::ChainMember>();
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->joined(), member->follower()->follow);
        if (member->joined() && member->ring && member->ring->activeSelf()) ++rings;
    }
    EXPECT_EQ(rings, 4);
    ASSERT_NE(look->nearest(), nullptr);
    EXPECT_GE(look->nearest()->follower()->pos_in_queue, 3);
    auto* ring = look->nearest()->ring->getComponent<engine::MeshRenderer>();
    EXPECT_EQ(ring->colour, look->warning);

    // The car two units behind that tail car, heading for it: one warning, however long it stays.
    auto& car = *core->player.get();
    const glm::vec3 tail = look->nearest()->object().position();
    car.setPosition(tail - glm::vec3(0, 0, 2.0f));
    car.setRotation(glm::quat(1, 0, 0, 0));
    const int before = look->warnings();
    frames(*w, 1);
    EXPECT_EQ(look->warnings(), before + 1);
    frames(*w, 5);
    EXPECT_EQ(look->warnings(), before + 1);
    EXPECT_TRUE(playing(*w, "snd_warn"));
}

// An adopted car's models travel from where it stood to its place in the chain over a few
// frames, while the car itself (which the rules read) is at its place at once.
TEST_F(Round, AnAdoptedCarTravelsToItsPlaceAndOnlyItsModelsMove) {
    answerConsentAndPlay();
    auto* core = game::GameCore::instance.get();
    frames(*w, 120);
    auto* loose = looseCar();
    ASSERT_NE(loose, nullptr);
    auto* fc = loose->getComponent<game::FollowerController>();
    engine::SceneObject* model = nullptr;
    for (const auto& m : fc->cars)
        if (m && m->activeSelf()) model = m.get();
    ASSERT_NE(model, nullptr);
    const glm::vec3 stood = loose->position();
    const glm::vec3 builtAt = model->localPosition();
    loose->deliverTriggerEnter(*core->player.get());
    frames(*w, 1);
    auto* member = loose->getComponent<game::ChainMember>();
    ASSERT_TRUE(member->joined());
    EXPECT_TRUE(member->travelling());
    const float far = glm::length(loose->position() - stood);
    ASSERT_GT(far, 1.0f) << "the chain's first place is away from where the car stood";
    EXPECT_LT(glm::length(model->position() - stood), 0.5f * far); // drawn near where it stood
    frames(*w, 24); // 0.3 s
    EXPECT_FALSE(member->travelling());
    EXPECT_EQ(model->localPosition(), builtAt);
    EXPECT_FALSE(core->gameover);
}

TEST_F(Round, TheTitleComesUpWithoutWarnings) {
    frames(*w, 200);
    EXPECT_EQ(w->log().warningCount(), 0u) << (w->log().lines().empty() ? "" : w->log().lines().back());
    EXPECT_EQ(w->log().errorCount(), 0u);
}

} // namespace
