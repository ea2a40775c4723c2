// Sharing from the game-over screen on the desktop build, seen through the control channel: the
// bridge's requests in order, the clipboard's text, the saved picture and the notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/ControlChannel.h"
#include "HeadlessOptions.h"
#include "app/AppShell.h"
#include "app/desktop/HeadlessPlatform.h"
#include "app/Toast.h"
#include "engine/core/World.h"
#include "game/flow/GameCore.h"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Runs one shell in a data folder of its own and drives it by command lines, reading the replies
// as JSON.
class ShareControl : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("quorvane-share-control-" + std::to_string(::getpid()));
        fs::remove_all(data);
        session = openShell(headlessTestOptions(data, 3));
        channel = std::make_unique<app::ControlChannel>(*session);
    }
    void TearDown() override {
        // The channel was built on the shell, so it is released before it, and the folder goes
        // last.
        channel.reset();
        session.reset();
        fs::remove_all(data);
    }
    // Returns the reply without judging it, so a caller that depends on success must check "ok"
    // itself. A reply that is not JSON throws and fails the test.
    Json send(const std::string& line) { return Json::parse(channel->execute(line)); }
    // The game-over screen, as at the end of a round with a score of 4.
    void gameOver() {
        ASSERT_TRUE(send("frames 100")["ok"].get<bool>());
        send("click btn_consent_personalised");
        auto* core = game::GameCore::instance.get();
        ASSERT_NE(core, nullptr);
        // The round's end is set by hand instead of played: the score, then the panels, then one
        // frame for the game to take them in. This 4 is the number expected later in the shared
        // text.
        core->score = 4;
        core->pnl_start->setActive(false);
        core->pnl_gameover->setActive(true);
        send("frames 1");
    }

    fs::path data;
    std::unique_ptr<app::AppShell> session;
    std::unique_ptr<app::ControlChannel> channel;
};

TEST_F(ShareControl, TheShareButtonSendsTheIntentAndTheDesktopSavesThePicture) {
    gameOver();
    // Headless runs draw nothing, so the title's capture is made here.
    std::ofstream(data / "quorvanescreenshot.png") << "picture";
    const Json click = send("click btn_share");
    ASSERT_TRUE(click["ok"].get<bool>()) << click.dump();

    const Json calls = send("state")["state"]["platform"]["java_calls"];
    // Must stop the test on a mismatch, because the checks below index the calls up to 15.
    ASSERT_EQ(calls.size(), 16u) << calls.dump(1);
    for (const auto& c : calls) {
        EXPECT_TRUE(c["op"].is_string() && c["class"].is_string() && c["name"].is_string() && c["args"].is_array())
            << c.dump();
    }
    EXPECT_EQ(calls[0]["op"], "new");
    EXPECT_EQ(calls[0]["class"], "android.content.Intent");
    // The first call's result stands for the new intent. Later calls must carry the same value, as
    // the target of setAction and as the argument of startActivity, which shows that one intent is
    // filled in and sent.
    const Json intent = calls[0]["result"];
    // Json is the ordered kind, so the keys must also come in this order for the two to be equal.
    EXPECT_EQ(calls[2], Json::parse(R"({"op": "call", "class": "android.content.Intent", "name": "setAction",
        "args": ["android.intent.action.SEND"], "target": )" + intent.dump() + "}"));
    EXPECT_EQ(calls[4]["args"], Json::array({(data / "quorvanescreenshot.png").string()}));
    EXPECT_EQ(calls[5]["name"], "getUriForFile");
    EXPECT_EQ(calls[5]["args"][1], "com.quorvane.game.fileprovider");
    EXPECT_EQ(calls[9]["args"], Json::array({"android.intent.extra.TEXT", "I collected 4 cars in Quorvane! Get it from: https://quorvane.example/get"}));
    EXPECT_EQ(calls[12]["args"], Json::array({"image/png"}));
    EXPECT_EQ(calls[14]["args"], Json::array({1}));
    EXPECT_EQ(calls[15]["class"], "activity");
    EXPECT_EQ(calls[15]["name"], "startActivity");
    EXPECT_EQ(calls[15]["args"], Json::array({intent}));

    // Headless, the picture goes to the data folder's pictures, never the user's.
    std::vector<fs::path> saved;
    // Exactly one file may be there, so a picture saved twice fails as surely as one not saved.
    for (const auto& e : fs::directory_iterator(data / "pictures")) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".png");
    ASSERT_NE(session->toast(), nullptr);
    // The expected text is built from the path found on disk, so the notice has to name the real
    // file.
    EXPECT_EQ(session->toast()->text(), "Screenshot saved to " + saved[0].string() + ", text copied");
    EXPECT_TRUE(session->toast()->visible(session->world().time().unscaledTime()));
}

} // namespace
