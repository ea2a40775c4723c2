// Sharing the score with the title screenshot, and the editor's screenshot key.
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/EngineSystem.h"
#include "game/GameFixture.h"
#include "ScratchDir.h"
#include "game/platform/Screenshots.h"
#include "game/platform/Share.h"

using namespace gametest;

namespace {

using engine::JavaCall;
using engine::JavaObject;
using engine::JavaValue;

// Checks what sharing a score asks of Android and when the editor's screenshot key saves a
// picture. No Java runs: the world's bridge records each request with its arguments and result,
// and the tests read that list afterwards. The cast is unchecked, so the world must have been
// built with a recording bridge. The share tests set the text parts and the score, then look at
// the requests, the log and the picture on disk; the screenshot tests queue key events and run
// frames, since input takes effect only when a frame runs.
engine::RecordingJavaBridge& java(engine::World& w) { return static_cast<engine::RecordingJavaBridge&>(w.java()); }

TEST(ShareText, IsBothTextsAroundTheScoreThenTheAddress) {
    // The separators stay even when a part is empty: no first text leaves a leading space, and no
    // second text leaves two spaces after the score.
    struct Case { const char* first; int score; const char* second; const char* url; const char* text; };
    const Case cases[] = {
        {"I collected", 12, "cars!", "https://q.example", "I collected 12 cars! Get it from: https://q.example"},
        {"", 12, "cars", "u", " 12 cars Get it from: u"},
        {"a", 0, "", "", "a 0  Get it from: "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::Share::ShareText(c.first, c.score, c.second, c.url), c.text) << c.first << "/" << c.score;
}

class ShareTest : public MiniGameTest {
protected:
    void SetUp() override {
        // The base goes first: the world and the game core used below come from it.
        MiniGameTest::SetUp();
        folder = scratch.path();
        app(*w).folder = folder;
        app(*w).bundleId = "org.example.cars";
        share = &w->createObject("Share").addComponent<game::Share>();
        share->subject_text = "Cars";
        share->message_text1 = "I collected";
        share->message_text2 = "cars!";
        share->gameurl = "https://q.example";
        g.core->score = 12;
    }
    // Must be the same name that Share builds from the app's folder; the first test checks it
    // against destination.
    std::filesystem::path picture() const { return folder / "quorvanescreenshot.png"; }

    ScratchDir scratch{"share_test"};
    std::filesystem::path folder;
    // Points at the component SetUp adds to the world; the fixture does not own it.
    game::Share* share = nullptr;
};

// The value a recorded request handed back, as an argument of a later one.
JavaValue resultOf(const JavaCall& c) { return c.result; }

TEST_F(ShareTest, StartsTheSendIntentWithAContentAddressAndThePngType) {
    // Only the file's presence matters here, so three letters stand in for a picture. Without it a
    // warning would be logged and the check at the end would fail.
    std::ofstream(picture()) << "png";
    share->ShareScreenshot();
    EXPECT_EQ(share->destination, picture().string());

    const auto& calls = java(*w).calls;
    // Stops the test on a wrong count, because calls[0] to calls[5] are read below outside the
    // helper and its own bounds check.
    ASSERT_EQ(calls.size(), 16u);
    const std::string intent = "android.content.Intent";
    // Compares one request in full. Arguments are often the results of earlier requests, which
    // ties the steps together: request 7 must pass the key read by request 6 and the address made
    // by request 5.
    auto expect = [&](std::size_t i, const char* op, const std::string& cls, const char* name,
                      const std::vector<JavaValue>& args) {
        ASSERT_LT(i, calls.size());
        EXPECT_EQ(calls[i].op, op) << "request " << i;
        EXPECT_EQ(calls[i].className, cls) << "request " << i;
        EXPECT_EQ(calls[i].name, name) << "request " << i;
        EXPECT_EQ(calls[i].args, args) << "request " << i;
    };
    const JavaValue intentObject = resultOf(calls[0]);
    expect(0, "new", intent, "<init>", {});
    expect(1, "field", intent, "ACTION_SEND", {});
    expect(2, "call", intent, "setAction", {resultOf(calls[1])});
    expect(3, "activity", "", "", {});
    const JavaValue activity = resultOf(calls[3]);
    expect(4, "new", "java.io.File", "<init>", {picture().string()});
    // The authority is the bundle id set in SetUp followed by ".fileprovider".
    expect(5, "static", "androidx.core.content.FileProvider", "getUriForFile",
           {activity, std::string("org.example.cars.fileprovider"), resultOf(calls[4])});
    const JavaValue uri = resultOf(calls[5]);
    expect(6, "field", intent, "EXTRA_STREAM", {});
    expect(7, "call", intent, "putExtra", {resultOf(calls[6]), uri});
    expect(8, "field", intent, "EXTRA_TEXT", {});
    expect(9, "call", intent, "putExtra", {resultOf(calls[8]), std::string("I collected 12 cars! Get it from: https://q.example")});
    expect(10, "field", intent, "EXTRA_SUBJECT", {});
    expect(11, "call", intent, "putExtra", {resultOf(calls[10]), std::string("Cars")});
    expect(12, "call", intent, "setType", {std::string("image/png")});
    expect(13, "field", intent, "FLAG_GRANT_READ_URI_PERMISSION", {});
    expect(14, "call", intent, "addFlags", {resultOf(calls[13])});
    expect(15, "call", "android.app.Activity", "startActivity", {intentObject});
    // No "file://" address and no chooser anywhere.
    for (const auto& c : calls) {
        EXPECT_NE(c.name, "parse");
        EXPECT_NE(c.name, "createChooser");
    }
    // Every object it was handed is given back.
    std::vector<JavaObject> made;
    // Results that hold something other than an object have nothing to release and are skipped.
    for (const auto& c : calls)
        if (auto* o = std::get_if<JavaObject>(&c.result)) made.push_back(*o);
    // Equal counts together with finding each object: when the handles differ, none is left over
    // and none is released twice.
    EXPECT_EQ(java(*w).released.size(), made.size());
    for (JavaObject o : made) EXPECT_NE(std::find(java(*w).released.begin(), java(*w).released.end(), o), java(*w).released.end());
    EXPECT_EQ(w->log().warningCount(), 0u);
}

TEST_F(ShareTest, AMissingPictureIsLoggedAndTheIntentStillGoesOut) {
    share->ShareScreenshot();
    EXPECT_EQ(w->log().warningCount(), 1u);
    EXPECT_NE(w->log().lines().back().find("missing"), std::string::npos) << w->log().lines().back();
    // back() on an empty list is undefined, so the test must stop here if nothing was requested.
    ASSERT_FALSE(java(*w).calls.empty());
    EXPECT_EQ(java(*w).calls.back().name, "startActivity");
}

// A renderer that keeps its background captures until they are asked for, as the GL one does.
class KeepingRenderer final : public engine::EngineSystem {
public:
    // Only remembers the path; nothing reaches the disk yet, and a second capture would replace
    // the first.
    bool captureInBackground(engine::World&, const std::filesystem::path& file) override {
        kept = file;
        return true;
    }
    // Writes the remembered file and forgets it, so a second call writes nothing.
    void finishCaptures(engine::World&) override {
        if (!kept.empty()) std::ofstream(kept) << "png";
        kept.clear();
    }
    std::filesystem::path kept;
};

TEST_F(ShareTest, ThePictureKeptFromTheTitleIsWrittenBeforeTheIntentNamesIt) {
    auto& renderer = w->addSystem(std::make_unique<KeepingRenderer>());
    w->captureScreen(picture(), true);
    // The capture request reaches the renderer during this frame; the two checks below make sure
    // it is held there and not yet written.
    frames(*w, 1);
    ASSERT_EQ(renderer.kept, picture());
    ASSERT_FALSE(std::filesystem::exists(picture()));
    share->ShareScreenshot();
    EXPECT_TRUE(std::filesystem::exists(picture()));
    // No warning about a missing picture, so the file was written before Share looked for it.
    EXPECT_EQ(w->log().warningCount(), 0u);
    ASSERT_FALSE(java(*w).calls.empty());
    EXPECT_EQ(java(*w).calls.back().name, "startActivity");
}

TEST_F(ShareTest, InTheEditorItDoesNothing) {
    app(*w).editor = true;
    // The picture exists, so its absence cannot be the reason that nothing is sent.
    std::ofstream(picture()) << "png";
    share->ShareScreenshot();
    EXPECT_TRUE(java(*w).calls.empty());
    EXPECT_TRUE(share->destination.empty());
}

class ScreenshotsTest : public GameTest {
protected:
    std::unique_ptr<engine::World> world(bool editor) {
        auto w = makeWorld();
        app(*w).editor = editor;
        app(*w).folder = "data";
        app(*w).screen = {1080, 1920};
        w->createObject("Screenshots").addComponent<game::Screenshots>();
        // Runs one frame with the component in place before a test queues any key.
        frames(*w, 1);
        return w;
    }
    static void pressO(engine::World& w) {
        w.input().queueKey(engine::Key::O, true);
        frames(w, 1);
        // Without the release the key would still be down at the next call, and that would not be
        // a new press.
        w.input().queueKey(engine::Key::O, false);
        frames(w, 1);
    }
};

TEST_F(ScreenshotsTest, EachPressOfOInTheEditorSavesTheNextNumberedFile) {
    auto w = world(true);
    pressO(*w);
    pressO(*w);
    // The name carries the screen size and a counter that starts at 0, so after two presses scr_i
    // stands at 2.
    const std::vector<std::filesystem::path> expected{std::filesystem::path("data") / "Quorvane_1080x1920_0_.png",
                                                      std::filesystem::path("data") / "Quorvane_1080x1920_1_.png"};
    EXPECT_EQ(w->capturesRequested(), expected);
    std::vector<std::string> saved;
    // Cuts off whatever the log puts before the message. The message names the file without its
    // folder.
    for (const auto& line : w->log().lines())
        if (line.find("screen saved: ") != std::string::npos) saved.push_back(line.substr(line.find("screen saved: ")));
    EXPECT_EQ(saved, (std::vector<std::string>{"screen saved: Quorvane_1080x1920_0_.png",
                                               "screen saved: Quorvane_1080x1920_1_.png"}));
    EXPECT_EQ(w->findComponent<game::Screenshots>()->scr_i, 2);
}

TEST_F(ScreenshotsTest, TheCaptureIsTakenAtTheEndOfTheFrameOfThePress) {
    auto w = world(true);
    // Changed after the component has already run a frame, so the name shows that the size is read
    // at the press and not at the start.
    app(*w).screen = {720, 1280};
    w->input().queueKey(engine::Key::O, true);
    frames(*w, 1);
    ASSERT_EQ(w->capturesRequested().size(), 1u);
    EXPECT_EQ(w->capturesRequested()[0].filename(), "Quorvane_720x1280_0_.png");
}

TEST_F(ScreenshotsTest, OutsideTheEditorOSavesNothing) {
    auto w = world(false);
    pressO(*w);
    EXPECT_TRUE(w->capturesRequested().empty());
    EXPECT_EQ(w->findComponent<game::Screenshots>()->scr_i, 0);
}

} // namespace
