// The control channel, run in-process on the real game scene (headless) with string streams.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ControlChannel.h"
#include "HeadlessOptions.h"
#include "app/AppShell.h"
#include "app/desktop/HeadlessPlatform.h"
#include "engine/core/World.h"
#include "game/vehicles/PlayerController.h"

namespace {

using Json = nlohmann::ordered_json;

// A fresh data folder per test, removed afterwards.
std::filesystem::path testFolder(const std::string& tag) {
    // The name joins the suite, the test, the tag and the process id, so tests in parallel
    // processes do not share a folder. Call it only while a test runs: outside one,
    // current_test_info() returns null and the next statement dereferences it. Nothing is created
    // here, and the same test with the same tag gets the same path again.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() /
           ("quorvane-control-" + std::string(info->test_suite_name()) + "-" + info->name() + tag + "-" + std::to_string(::getpid()));
}

// The first entry of the state's ui list with that name (null when there is none).
Json uiEntry(const Json& state, const std::string& name) {
    // Inactive objects are in the list too, so finding an entry does not mean it is on screen. The
    // state is const, and operator[] on a const json does not insert a missing key: "ui" and
    // "name" must be there.
    for (const auto& e : state["ui"])
        if (e["name"] == name) return e;
    // This becomes a JSON null, which callers tell apart with is_object() or is_null().
    return nullptr;
}

// False for a name that is not listed as well as for an inactive object, so
// EXPECT_FALSE(shown(...)) alone does not prove that the object exists.
bool shown(const Json& state, const std::string& name) {
    const Json e = uiEntry(state, name);
    return e.is_object() && e["active"].get<bool>();
}

// Counts the resume notices its object gets.
class ResumeProbe : public engine::Component {
public:
    int resumes = 0;

protected:
    // Counted rather than flagged, so that a notice sent twice would show up as 2.
    void onResume() override { ++resumes; }
};

// Gives each test a real shell on its own data folder and a channel that drives it. Tests act
// through command lines and judge by the JSON answers, going to the world directly only for what
// they compare against or inspect.
class ControlChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_data = testFolder("");
        // A crashed run whose process id has come round again may have left a folder of this name,
        // and its saved preferences would change the test.
        std::filesystem::remove_all(m_data);
        start();
    }
    void TearDown() override {
        // The channel was built on *session, so it goes first; the folder is deleted only once the
        // shell that uses it is closed.
        channel.reset();
        session.reset();
        std::filesystem::remove_all(m_data);
    }

    // Can be called again in the middle of a test to restart the game. The data folder stays, so
    // saved preferences carry over; frame count and scene begin anew.
    void start(std::uint32_t seed = 7) {
        channel.reset();
        // Closed before the next shell opens. The assignment below evaluates openShell() first, so
        // without this two shells would briefly be open on one data folder.
        session.reset();
        session = openShell(headlessTestOptions(m_data, seed));
        channel = std::make_unique<app::ControlChannel>(*session);
    }

    // One command; the answer must be one line of JSON.
    Json send(const std::string& line) {
        // An answer that is not valid JSON makes parse() throw, which fails the test at this
        // command. The newline check is there because run() writes one answer per line.
        const std::string answer = channel->execute(line);
        EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
        return Json::parse(answer);
    }
    // Asking is not free of effects: each call uses up the log lines gathered so far, so a test
    // that cares about the log must keep the first answer.
    Json state() { return send("state")["state"]; }
    // A refusal is recorded as a failure but does not stop the test, so the steps after it still
    // run and may fail as a consequence.
    void expectOk(const std::string& line) {
        const Json a = send(line);
        EXPECT_TRUE(a["ok"].get<bool>()) << line << " -> " << a.dump();
    }

    // From the title screen to a driving car: play, the consent question, the hint.
    void startDriving() {
        // Play must be clicked before the consent question covers it. At 80 frames a second, 30
        // frames are 0.375 s, well short of the second it waits.
        expectOk("frames 30");
        expectOk("click btn_play");
        expectOk("frames 90"); // the consent question comes after a second
        expectOk("click btn_consent_personalised");
        // The round's hint is up at this point; clicking it away lets the car set off.
        expectOk("click btn_how_to_play");
    }

    game::PlayerController& player() {
        // Looked up on each call because a scene change replaces the objects. There is no null
        // check: use it only while the game scene, with its "Player", is loaded.
        return *session->world().find("Player")->getComponent<game::PlayerController>();
    }

    std::filesystem::path m_data;
    std::unique_ptr<app::AppShell> session;
    // Declared after session, so it is also destroyed before it.
    std::unique_ptr<app::ControlChannel> channel;
};

TEST_F(ControlChannelTest, RefusesBadCommandsWithAClearMessage) {
    struct Case { const char* line; const char* mention; };
    // Each case pairs a command with a piece of the message it must produce. Numbers are checked
    // as whole words: "2x" is not read as 2, and "nan", which common number parsers accept, is
    // refused for the clock.
    const Case cases[] = {
        {"jump", "unknown command \"jump\""},
        {"", "empty command"},
        {"   ", "empty command"},
        {"frames", "usage: frames N"},
        {"frames -3", "\"-3\""},
        {"frames 2x", "\"2x\""},
        {"frames 99999999999", "whole number"},
        {"frames 1 2", "usage"},
        {"press", "usage: press NAME"},
        {"press nothing_here", "no active UI object named \"nothing_here\""},
        {"press btn_play_again", "no active UI object named \"btn_play_again\""}, // exists, inactive
        {"click nothing_here", "no active UI object"},
        {"release", "not down"},
        {"release now", "no arguments"},
        {"key q down", "unknown key \"q\""},
        {"key a sideways", "usage: key K down|up"},
        {"key a", "usage"},
        {"app sleep", "usage: app pause|resume"},
        {"clock", "usage: clock S"},
        {"clock -5", "\"-5\""},
        {"clock soon", "\"soon\""},
        {"clock nan", "\"nan\""},
        {"autopilot maybe", "usage: autopilot on|off"},
        {"state now", "no arguments"},
        {"screenshot", "usage: screenshot FILE"},
        {"quit now", "no arguments"},
    };
    const auto before = session->world().time().frameCount();
    // All cases share one session, so their order matters a little: "release" can answer "not
    // down" only because the presses before it were refused and left no pointer held.
    for (const auto& c : cases) {
        const Json a = send(c.line);
        EXPECT_FALSE(a["ok"].get<bool>()) << c.line;
        EXPECT_NE(a["error"].get<std::string>().find(c.mention), std::string::npos)
            << c.line << " -> " << a["error"].get<std::string>();
    }
    // A refused command changes nothing: no frame ran.
    EXPECT_EQ(session->world().time().frameCount(), before);
}

TEST_F(ControlChannelTest, FramesRunAtTheFixedFrameTimeAndOnlyClockMovesTheWallClock) {
    // time is a reference and keeps moving with the world, while frame0 and t0 are copies taken
    // before the command.
    const auto& time = session->world().time();
    const auto frame0 = time.frameCount();
    const double t0 = time.unscaledTime();
    const Json a = send("frames 80");
    ASSERT_TRUE(a["ok"].get<bool>());
    EXPECT_EQ(a["frame"].get<std::uint64_t>(), frame0 + 80);
    // 80 frames of 1/80 s make one second of unscaled time; the tolerance takes up the rounding of
    // the summed steps.
    EXPECT_NEAR(time.unscaledTime() - t0, 1.0, 1e-6);
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 1.0f / 80.0f);

    // A second of frames left the scripted clock where --clock put it.
    EXPECT_EQ(send("clock 0")["clock"], "2026-12-23 10:00:00");
    // 90.5 seconds past 10:00:00 is 10:01:30.5; the printed time drops the half second.
    const Json c = send("clock 90.5");
    ASSERT_TRUE(c["ok"].get<bool>());
    EXPECT_EQ(c["clock"], "2026-12-23 10:01:30");
    EXPECT_EQ(time.frameCount(), frame0 + 80) << "clock runs no frame";
    EXPECT_EQ(session->world().clock().now().toLocalString(), "2026-12-23 10:01:30");
}

TEST_F(ControlChannelTest, ClickPressesAndReleasesLikeAFinger) {
    // Enough frames for the title, yet short of the second after which the consent question would
    // cover the button.
    expectOk("frames 30");
    const auto frame0 = session->world().time().frameCount();
    const Json a = send("click btn_credits");
    ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    EXPECT_EQ(a["frame"].get<std::uint64_t>(), frame0 + 2) << "press, one frame, release, one frame";
    Json s = state();
    EXPECT_TRUE(shown(s, "pnl_credits"));
    EXPECT_FALSE(shown(s, "pnl_start"));
    expectOk("click btn_credits_back");
    s = state();
    EXPECT_FALSE(shown(s, "pnl_credits"));
    EXPECT_TRUE(shown(s, "pnl_start"));
}

TEST_F(ControlChannelTest, RefusesAnObjectWithSomethingOnTop) {
    expectOk("frames 120"); // the consent question now covers the title screen
    ASSERT_TRUE(shown(state(), "gdprpopup"));
    // The button is active and would be found by name; the refusal comes from what lies over it at
    // the point to be pressed, and the message names that object.
    const Json a = send("press btn_play");
    EXPECT_FALSE(a["ok"].get<bool>());
    const std::string error = a["error"];
    EXPECT_NE(error.find("\"btn_play\" is covered by \"btn_consent_non_personalised\""), std::string::npos) << error;
    // Nothing was pressed.
    EXPECT_FALSE(send("release")["ok"].get<bool>());
    EXPECT_TRUE(shown(state(), "pnl_start"));
    // The popup's own buttons are on top, so they can be pressed.
    expectOk("click btn_consent_non_personalised");
    // Works now because answering the question took the popup away.
    expectOk("click btn_play");
    EXPECT_TRUE(shown(state(), "pnl_running"));
}

TEST_F(ControlChannelTest, PressHoldsUntilReleaseAndFocusLossEndsIt) {
    startDriving();
    expectOk("press btn_turn_left");
    // No frames command is needed in between: press has already let the game see the pointer go
    // down.
    EXPECT_TRUE(player().turn_left);
    expectOk("frames 10");
    EXPECT_TRUE(player().turn_left) << "held while the pointer stays down";
    expectOk("release");
    EXPECT_FALSE(player().turn_left);

    expectOk("key d down");
    EXPECT_TRUE(player().turn_right);
    expectOk("key d up");
    EXPECT_FALSE(player().turn_right);

    expectOk("press btn_turn_right");
    EXPECT_TRUE(player().turn_right);
    expectOk("app pause");
    EXPECT_FALSE(player().turn_right) << "losing the focus lets go of the press";
    // The pause has already ended the press, so there is nothing left to release.
    EXPECT_FALSE(send("release")["ok"].get<bool>());
}

TEST_F(ControlChannelTest, ResumeSendsTheResumeNotice) {
    expectOk("frames 5");
    // The world owns the component; the reference is good as long as the probe object lives.
    auto& probe = session->world().createObject("probe").addComponent<ResumeProbe>();
    expectOk("app pause");
    EXPECT_EQ(probe.resumes, 0);
    const auto frame0 = session->world().time().frameCount();
    expectOk("app resume");
    EXPECT_EQ(probe.resumes, 1);
    // Resuming runs one frame of its own, which counts when a test adds up frame numbers.
    EXPECT_EQ(session->world().time().frameCount(), frame0 + 1);
}

// Alt-tabbing away, or a phone call, mid-round: the car must not drive on unwatched. The round
// pauses as the player's own pause does, and stays paused when the game comes back.
TEST_F(ControlChannelTest, LosingTheFocusPausesARoundAndNothingElse) {
    // These 30 frames, the one that resume runs and the 30 in startDriving() still come to less
    // than a second, so btn_play is not yet covered when it is clicked there.
    expectOk("frames 30");
    expectOk("app pause");
    expectOk("app resume");
    EXPECT_FALSE(shown(state(), "pnl_pause")) << "on the title there is nothing to pause";
    startDriving();
    expectOk("frames 10");
    expectOk("app pause");
    EXPECT_TRUE(shown(state(), "pnl_pause"));
    // Scale 0 stops scaled time only. Frames still run, which is why the button click further down
    // can end the pause.
    EXPECT_EQ(session->world().time().timeScale(), 0.0f);
    expectOk("app resume");
    expectOk("frames 10");
    EXPECT_TRUE(shown(state(), "pnl_pause")) << "coming back does not continue by itself";
    expectOk("click btn_continue");
    EXPECT_FALSE(shown(state(), "pnl_pause"));
    EXPECT_EQ(session->world().time().timeScale(), 1.0f);
}

TEST_F(ControlChannelTest, ScreenshotNeedsAWindow) {
    const auto file = m_data / "shot.png";
    const Json a = send("screenshot " + file.string());
    EXPECT_FALSE(a["ok"].get<bool>());
    EXPECT_NE(a["error"].get<std::string>().find("headless"), std::string::npos);
    // The refusal must come before the file is opened, or an empty picture would be left behind.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ControlChannelTest, StateHasTheAgreedFieldsAndTypes) {
    startDriving();
    expectOk("frames 20");
    const Json s = state();
    // Json is ordered_json, so this lists the keys in the order they were written. The comparisons
    // below therefore check order as well as names: a field added to the state has to be added
    // here in the same place.
    auto keys = [](const Json& o) {
        std::vector<std::string> k;
        for (auto it = o.begin(); it != o.end(); ++it) k.push_back(it.key());
        return k;
    };
    using Keys = std::vector<std::string>;
    EXPECT_EQ(keys(s), (Keys{"frame", "scene", "time_scale", "ui", "game", "player", "followers", "objects", "prefs",
                             "history", "audio", "platform", "log"}));
    EXPECT_EQ(s["scene"], "game");
    EXPECT_EQ(keys(s["game"]), (Keys{"score", "snake_length", "money", "best_score", "daily", "today_best", "ghost", "gameover", "gameover_shown",
                                     "character", "unlocked_cars", "is_scissors", "free_gift_no", "next_fg_time",
                                     "to_be_awarded", "language", "replaying", "demo"}));
    EXPECT_EQ(keys(s["history"]), (Keys{"rounds", "last"}));
    EXPECT_EQ(keys(s["player"]), (Keys{"pos", "heading_deg", "stopped", "last_fps", "index"}));
    EXPECT_EQ(keys(s["objects"]), (Keys{"money", "scissors", "money_hex", "hex", "asphalt"}));
    EXPECT_EQ(keys(s["audio"]), (Keys{"playing", "music_volume"}));
    EXPECT_EQ(keys(s["platform"]), (Keys{"urls", "interstitials", "banners", "ads_initialised", "consent",
                                         "java_calls", "quit", "captures"}));

    // The car set off along +z from the centre: heading 0, moving forward.
    const Json& pos = s["player"]["pos"];
    // Stops the test here if the size is wrong, since the next line reads index 2.
    ASSERT_EQ(pos.size(), 3u);
    EXPECT_GT(pos[2].get<double>(), 0.5);
    const double heading = s["player"]["heading_deg"];
    EXPECT_TRUE(heading >= 0 && heading < 360);
    EXPECT_FALSE(s["objects"]["asphalt"].empty());
    ASSERT_FALSE(s["followers"].empty());
    EXPECT_FALSE(s["followers"][0]["follow"].get<bool>()) << "the loose car";

    // Texts only where there is one, interactable only on buttons.
    EXPECT_EQ(uiEntry(s, "t_score")["text"], "0");
    EXPECT_FALSE(uiEntry(s, "t_score").contains("interactable"));
    EXPECT_TRUE(uiEntry(s, "btn_turn_left")["interactable"].get<bool>());
    EXPECT_FALSE(uiEntry(s, "pnl_running").contains("text"));
    EXPECT_FALSE(uiEntry(s, "pnl_gameover")["active"].get<bool>()) << "inactive objects are listed too";

    // The preference store as it is: numbers stay numbers, strings strings.
    EXPECT_EQ(s["prefs"]["launches"], 1);
    EXPECT_TRUE(s["prefs"]["language"].is_string());
    EXPECT_EQ(s["game"]["language"], s["prefs"]["language"]);
    // True because startDriving() picked the personalised button.
    EXPECT_EQ(s["platform"]["consent"], true);
    EXPECT_EQ(s["platform"]["banners"], 1);
    EXPECT_EQ(s["platform"]["captures"], Json::array({"quorvanescreenshot.png"}));
    EXPECT_TRUE(s["audio"]["playing"].size() >= 1) << s["audio"].dump();
    EXPECT_EQ(s["audio"]["music_volume"], 1.0);

    // The log comes once: the next state has only what was written since.
    ASSERT_FALSE(s["log"].empty());
    // No frame runs between the two requests. An empty second log passes; a line repeated from the
    // first fails.
    const Json again = state();
    for (const auto& line : again["log"]) EXPECT_EQ(std::find(s["log"].begin(), s["log"].end(), line), s["log"].end());
}

TEST_F(ControlChannelTest, TheLanguageSceneChangesTheGamesLanguage) {
    // 90 frames are 1.125 s, so the consent question is up and has to be answered before the
    // title's buttons can be reached.
    expectOk("frames 90");
    expectOk("click btn_consent_personalised");
    expectOk("click btn_language");
    // The click asks for the scene change; one more frame is run before the state is read from the
    // new scene.
    expectOk("frames 1");
    Json s = state();
    EXPECT_EQ(s["scene"], "language");
    // Outside the game scene the "game" key is still there but holds null, so readers must check
    // before going into it.
    EXPECT_TRUE(s["game"].is_null());
    EXPECT_EQ(uiEntry(s, "btn_lang_Russian_label")["text"], "Русский");
    expectOk("click btn_lang_Russian");
    expectOk("frames 1");
    s = state();
    EXPECT_EQ(s["scene"], "game");
    EXPECT_EQ(s["game"]["language"], "Russian");
    EXPECT_EQ(s["prefs"]["language"], "Russian");
    EXPECT_EQ(uiEntry(s, "btn_play_label")["text"], "ИГРАЙ");
}

TEST_F(ControlChannelTest, QuitAndTheEndOfInputEndTheSession) {
    // Four commands go in and three answers come out: run() stops at quit and leaves the last line
    // unanswered.
    std::istringstream in("frames 2\nstate\nquit\nframes 1\n");
    std::ostringstream out;
    channel->run(in, out);
    EXPECT_TRUE(channel->finished());
    std::vector<std::string> lines;
    std::istringstream answers(out.str());
    for (std::string l; std::getline(answers, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u) << "nothing after quit is read";
    EXPECT_EQ(lines[2], "{\"ok\":true}");

    // A new shell counts frames from zero, which is what makes the exact answers "frame":1 and
    // "frame":2 below possible.
    start();
    std::istringstream short_in("frames 1\r\nframes 1");  // no quit, a carriage return, no final newline
    std::ostringstream short_out;
    channel->run(short_in, short_out);
    EXPECT_TRUE(channel->finished()) << "the end of the input counts as quit";
    EXPECT_EQ(short_out.str(), "{\"ok\":true,\"frame\":1}\n{\"ok\":true,\"frame\":2}\n");
}

// From the title through a whole round to the game-over screen and back.
TEST_F(ControlChannelTest, PlaysARoundThroughTheChannel) {
    startDriving();
    Json s = state();
    ASSERT_TRUE(shown(s, "pnl_running"));
    ASSERT_FALSE(shown(s, "pnl_how_to_play"));
    expectOk("press btn_turn_left");
    expectOk("frames 25");
    expectOk("release");
    const double heading = state()["player"]["heading_deg"];
    // Headings wrap into 0 to 360, so a left turn from 0 continues down from 360. Between 180 and
    // 330 means the car turned left by 30 to 180 degrees.
    EXPECT_GT(heading, 180.0) << "turned left of +z";
    EXPECT_LT(heading, 330.0);

    // Straight on until the car leaves the floor (or runs into its chain).
    for (int i = 0; i < 100 && !state()["game"]["gameover"].get<bool>(); ++i) expectOk("frames 20");
    s = state();
    ASSERT_TRUE(s["game"]["gameover"].get<bool>());
    EXPECT_TRUE(s["player"]["stopped"].get<bool>());
    const int score = s["game"]["score"];

    // The music fades for three seconds, then the game-over screen.
    for (int i = 0; i < 40 && !shown(state(), "pnl_gameover"); ++i) expectOk("frames 10");
    s = state();
    ASSERT_TRUE(shown(s, "pnl_gameover"));
    EXPECT_FALSE(shown(s, "pnl_running"));
    EXPECT_EQ(uiEntry(s, "t_final_score")["text"], std::to_string(score));
    // The folder had no earlier best, so the first round's score is the best whatever it was.
    EXPECT_EQ(s["game"]["best_score"], score);
    EXPECT_TRUE(s["game"]["gameover_shown"].get<bool>());

    // Play again: a fresh scene, on the round's hint.
    expectOk("click btn_play_again");
    expectOk("frames 2");
    s = state();
    EXPECT_FALSE(shown(s, "pnl_start"));
    EXPECT_TRUE(shown(s, "pnl_running"));
    EXPECT_TRUE(shown(s, "pnl_how_to_play"));
    EXPECT_EQ(s["game"]["score"], 0);
    // The best score outlives the scene that was replaced, while the score starts again from 0.
    EXPECT_EQ(s["game"]["best_score"], score);
    EXPECT_FALSE(s["game"]["gameover"].get<bool>());
}

// Bytes that are not UTF-8, on the channel or in the options the state echoes, never end the
// session: every line is answered with JSON, and the session is still there for the next.
TEST_F(ControlChannelTest, TextThatIsNotUtf8IsAnsweredAndTheSessionGoesOn) {
    // Different ways to be malformed: a byte that UTF-8 does not use, sequences cut short after
    // one or two bytes, an overlong form and an encoded surrogate.
    for (const char* line : {"\xFF", "jump\xC3", "press btn_\xFF\xFE", "click \xE2\x82", "screenshot a\xC0\x80.png",
                             "key \xED\xA0\x80 down"}) {
        const Json a = send(line);
        EXPECT_FALSE(a["ok"].get<bool>()) << a.dump();
        // The encoding is complained about even where the command is also unknown, as in the
        // second line, so text that could not be echoed in JSON stays out of the message.
        EXPECT_NE(a["error"].get<std::string>().find("UTF-8"), std::string::npos) << a.dump();
    }
    expectOk("frames 2");
    EXPECT_TRUE(state().is_object());
}

TEST(ControlOptions, AStateWithALanguageAndAFolderThatAreNotUtf8IsStillJson) {
    const auto data = testFolder("-\xFF\xFE");
    std::filesystem::remove_all(data);
    auto options = headlessTestOptions(data, 5);
    // The hex escape ends at the "i", which is not a hex digit, so the string holds the single
    // byte FF between "Pol" and "ish".
    options.language = "Pol\xFFish";
    {
        const auto sessionShell = openShell(options);
        app::AppShell& session = *sessionShell;
        app::ControlChannel channel(session);
        // parse() throws on bytes that are not UTF-8, so getting past this line already shows that
        // the state was written as valid JSON.
        const Json a = Json::parse(channel.execute("state"));
        EXPECT_TRUE(a["ok"].get<bool>());
        EXPECT_TRUE(a["state"]["log"].is_array());
        EXPECT_TRUE(Json::parse(channel.execute("quit"))["ok"].get<bool>());
    }
    std::filesystem::remove_all(data);
}

// ---------------------------------------------------------------- determinism

// Every answer of one scripted session.
std::vector<std::string> runScript(const std::filesystem::path& data, std::uint32_t seed,
                                   const std::vector<std::string>& script) {
    // Each run begins without saved preferences; anything left from an earlier run could change
    // the answers.
    std::filesystem::remove_all(data);
    std::vector<std::string> answers;
    {
        const auto sessionShell = openShell(headlessTestOptions(data, seed));
        app::AppShell& session = *sessionShell;
        app::ControlChannel channel(session);
        // Kept as raw text, one answer per command, so runs are compared byte for byte and answer
        // i belongs to script[i].
        for (const auto& line : script) answers.push_back(channel.execute(line));
    }
    std::filesystem::remove_all(data);
    return answers;
}

TEST(ControlDeterminism, TheSameScriptAndSeedGiveTheSameStateLines) {
    const std::vector<std::string> script = {
        "frames 30",     "state",          "click btn_play", "frames 90",     "click btn_consent_personalised",
        "click btn_how_to_play", "state",  "autopilot on",   "frames 300",    "state",
        "key a down",    "frames 15",      "key a up",       "clock 12.25",   "frames 300",
        "state",
    };
    // Both runs use the same path, so a folder name that found its way into a state could not make
    // them differ.
    const auto data = testFolder("");
    const auto first = runScript(data, 11, script);
    const auto second = runScript(data, 11, script);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "answer to " << script[i];
    // The states say something: the car drove, and another seed drives differently.
    EXPECT_NE(first[9], first[6]);
    const auto other = runScript(data, 12, script);
    EXPECT_NE(first[9], other[9]);
}

// ---------------------------------------------------------------- windowed

TEST(ControlWindowed, ScreenshotWritesTheLastRenderedFrame) {
    const auto data = testFolder("");
    std::filesystem::remove_all(data);
    auto options = headlessTestOptions(data, 3);
    options.headless = false;
    // Declared outside the try so that the shell outlives it.
    std::unique_ptr<app::AppShell> opened;
    try {
        // Only a StartupError, as when there is no display, skips the test; other exceptions fail
        // it.
        opened = openShell(options);
    } catch (const app::StartupError& e) {
        std::filesystem::remove_all(data); // the lock and the log the start made
        GTEST_SKIP() << e.what();
    }
    {
        // The inner scope ends the channel before opened.reset() closes the shell it refers to.
        app::AppShell& session = *opened;
        app::ControlChannel channel(session);
        ASSERT_EQ(channel.execute("frames 5"), "{\"ok\":true,\"frame\":5}");
        const auto file = data / "shot.png";
        const Json a = Json::parse(channel.execute("screenshot " + file.string()));
        EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
        EXPECT_EQ(session.world().time().frameCount(), 5u) << "taking the picture runs no frame";
        std::ifstream png(file, std::ios::binary);
        // Zero-filled, so if the file is missing or short the comparison fails cleanly instead of
        // reading unset bytes.
        char magic[8] = {};
        png.read(magic, 8);
        // A PNG file starts with a byte that is not a letter, followed by "PNG"; hence the three
        // characters from index 1.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    }
    opened.reset();
    std::filesystem::remove_all(data);
}

} // namespace
