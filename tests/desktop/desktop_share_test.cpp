// The desktop's answer to the game's send intent: the bridge's stand-in Android objects, the
// clipboard, the dated copy in the pictures folder and the notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/desktop/DesktopJavaBridge.h"
#include "engine/desktop/DesktopShare.h"

namespace {

namespace fs = std::filesystem;
using engine::JavaObject;
using engine::JavaValue;

// Adding the process id keeps test programs that run at the same time out of each other's folder.
// Ids get reused, so whatever an earlier run left there is removed first. The caller deletes the
// folder when it is done.
fs::path freshDir(const std::string& name) {
    auto d = fs::temp_directory_path() / ("qv_share_" + name + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// The handler given to the bridge appends to shared, so a test reads there what startActivity
// delivered. log and shared are declared before bridge and must stay so: members are built in that
// order and destroyed in reverse, and the bridge takes the log while its handler writes to shared.
class DesktopBridge : public ::testing::Test {
protected:
    DesktopBridge() : bridge(log, [this](const engine::SharedIntent& i) { shared.push_back(i); }) {
        log.setEchoToStderr(false);
    }
    // Reads the constant through the bridge instead of spelling its value, so the static field
    // lookup is tested along with the call that takes the result.
    JavaValue field(const char* name) { return bridge.getStaticField("android.content.Intent", name); }

    engine::Log log;
    std::vector<engine::SharedIntent> shared;
    engine::DesktopJavaBridge bridge;
};

TEST_F(DesktopBridge, ASendIntentReachesTheShareHandlerWithTheFileBehindItsAddress) {
    const JavaObject intent = bridge.newObject("android.content.Intent", {});
    bridge.callMethod(intent, "setAction", {field("ACTION_SEND")});
    const JavaObject activity = bridge.currentActivity();
    const JavaObject file = bridge.newObject("java.io.File", {std::string("/data/shot.png")});
    const JavaValue uri = bridge.callStatic("androidx.core.content.FileProvider", "getUriForFile",
                                            {activity, std::string("org.example.fileprovider"), file});
    // The std::get at the end of the test would throw on any other alternative, so the test stops
    // here if no object came back.
    ASSERT_TRUE(std::holds_alternative<JavaObject>(uri));
    bridge.callMethod(intent, "putExtra", {field("EXTRA_STREAM"), uri});
    bridge.callMethod(intent, "putExtra", {field("EXTRA_TEXT"), std::string("the text")});
    bridge.callMethod(intent, "putExtra", {field("EXTRA_SUBJECT"), std::string("the subject")});
    bridge.callMethod(intent, "setType", {std::string("image/png")});
    bridge.callMethod(intent, "addFlags", {field("FLAG_GRANT_READ_URI_PERMISSION")});
    EXPECT_TRUE(shared.empty()) << "nothing happens before the intent is started";
    bridge.callMethod(activity, "startActivity", {intent});

    ASSERT_EQ(shared.size(), 1u);
    const engine::SharedIntent& s = shared[0];
    EXPECT_EQ(s.action, "android.intent.action.SEND");
    EXPECT_EQ(s.type, "image/png");
    EXPECT_EQ(s.text, "the text");
    EXPECT_EQ(s.subject, "the subject");
    // The address keeps only the file's name: /data/shot.png becomes the authority, then
    // shared/shot.png. The real folder can't be read back from it, which is why streamFile is
    // checked separately.
    EXPECT_EQ(s.stream, "content://org.example.fileprovider/shared/shot.png");
    EXPECT_EQ(s.streamFile, fs::path("/data/shot.png"));
    // FLAG_GRANT_READ_URI_PERMISSION is 1 on Android, and it is the only flag added, so the flags
    // must have started at 0.
    EXPECT_EQ(s.flags, 1);

    // Every handle the test was given is released once, the one inside the uri variant included. A
    // count of 0 then shows that none of the calls above left another object alive.
    for (JavaObject o : {intent, activity, file, std::get<JavaObject>(uri)}) bridge.release(o);
    EXPECT_EQ(bridge.liveObjects(), 0u);
}

TEST_F(DesktopBridge, AFileAddressNamesItsFileAndOtherIntentsAreNotShared) {
    // Three slashes mean an empty host, so the path starts at the third one: /tmp/a.png.
    const JavaValue uri = bridge.callStatic("android.net.Uri", "parse", {std::string("file:///tmp/a.png")});
    const JavaObject intent = bridge.newObject("android.content.Intent", {});
    bridge.callMethod(intent, "putExtra", {field("EXTRA_STREAM"), uri});
    const JavaObject activity = bridge.currentActivity();
    bridge.callMethod(activity, "startActivity", {intent}); // no action: not a send intent
    EXPECT_TRUE(shared.empty());
    // The same intent is started again, now with an action. One entry in shared after both starts
    // proves that the first added nothing.
    bridge.callMethod(intent, "setAction", {field("ACTION_SEND")});
    bridge.callMethod(activity, "startActivity", {intent});
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].streamFile, fs::path("/tmp/a.png"));
}

// ---------------------------------------------------------------- the desktop's share

class DesktopShareTest : public ::testing::Test {
protected:
    // The test's name goes into the folder name, so each test of this fixture has its own. The
    // picture is plain text because the tests only compare bytes. The temporary stream closes at
    // the end of its statement, so the file is complete before anything reads it.
    void SetUp() override {
        log.setEchoToStderr(false);
        dir = freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        picture = dir / "quorvanescreenshot.png";
        std::ofstream(picture) << "not really a png";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The clock is fixed, so two shares in one test fall in the same second and compete for the
    // same file name. The notice callback captures the fixture, so the returned object must not
    // outlive it.
    engine::DesktopShare make(const fs::path& pictures) {
        engine::DesktopShare::Settings s;
        s.picturesFolder = pictures;
        s.now = [] { return std::time_t(1798000000); };
        return engine::DesktopShare(app, log, [this](const std::string& n) { notices.push_back(n); }, s);
    }
    // Only the path of the picture is filled in; stream, subject and type keep their defaults, so
    // the share has to work from streamFile.
    engine::SharedIntent intent() const {
        engine::SharedIntent i;
        i.action = "android.intent.action.SEND";
        i.text = "I collected 3 cars";
        i.streamFile = picture;
        return i;
    }

    engine::Log log;
    engine::RecordingApplication app;
    std::vector<std::string> notices;
    fs::path dir, picture;
};

TEST_F(DesktopShareTest, CopiesTheTextAndSavesADatedCopyWithoutOverwriting) {
    auto share = make(dir / "Pictures");
    share.share(intent());
    EXPECT_EQ(app.clipboard, "I collected 3 cars");
    // Taken as a copy, because the second share below changes what lastSaved() reports.
    const fs::path first = share.lastSaved();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.parent_path(), dir / "Pictures");
    // Checks the shape of the stamp and not its digits, so the result does not hang on the
    // machine's time zone.
    EXPECT_TRUE(std::regex_match(first.filename().string(), std::regex(R"(Quorvane_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")))
        << first;
    std::ifstream in(first);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not really a png");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Screenshot saved to " + first.string() + ", text copied");

    // The same second again: a second file, the first kept.
    share.share(intent());
    EXPECT_NE(share.lastSaved(), first);
    // The counter goes before the extension: a name ending in .png is followed by one ending in
    // _2.png, so the second file is still a PNG by name.
    EXPECT_EQ(share.lastSaved().stem().string(), first.stem().string() + "_2");
    EXPECT_TRUE(fs::exists(first));
}

TEST_F(DesktopShareTest, WithoutAPictureTheTextIsStillCopiedAndTheNoticeSaysWhy) {
    // The intent still names this path, so the share meets a file that does not exist, not an
    // empty path.
    fs::remove(picture);
    auto share = make(dir / "Pictures");
    share.share(intent());
    EXPECT_EQ(app.clipboard, "I collected 3 cars");
    EXPECT_TRUE(share.lastSaved().empty());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Text copied; the screenshot was not saved (there is no screenshot yet)");
    EXPECT_EQ(log.warningCount(), 1u);

    // A pictures "folder" that is a file.
    std::ofstream(picture) << "png";
    // The picture is back at this point, so a missing screenshot can't be the reason for the
    // failure. A regular file sits where the folder should go, and no directory can be created
    // there.
    std::ofstream(dir / "blocked") << "a file";
    auto blocked = make(dir / "blocked");
    blocked.share(intent());
    EXPECT_TRUE(blocked.lastSaved().empty());
    // back() is valid since the first share left a notice. Had the second share sent none, this
    // would still be the old text, and the search would fail.
    EXPECT_NE(notices.back().find("cannot be made"), std::string::npos) << notices.back();
}

// The lookup of variables is passed in as a function, so the cases run without touching the
// process's real environment. Only the user-dirs.dirs files have to exist on disk.
TEST(XdgPictures, FollowsUserDirsThenFallsBackToHomePictures) {
    const fs::path dir = freshDir("xdg");
    fs::create_directories(dir / "cfg");
    // The comment line and the neighbouring entries make sure the folder is picked by its key and
    // not by its place in the file.
    std::ofstream(dir / "cfg" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                  << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                  << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                                                  << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    fs::create_directories(dir / "abs");
    // An absolute path must come back unchanged, without HOME in front. The file has no documents
    // entry, so the second table uses it to reach the fallback.
    std::ofstream(dir / "abs" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/pictures\"\n";
    struct Case { std::map<std::string, std::string> env; fs::path expected; };
    // In order: an entry relative to $HOME, an absolute entry, a config folder that does not
    // exist, no XDG_CONFIG_HOME at all, and no variables. The fourth case points HOME at a folder
    // that was never made, so no real configuration can be picked up. Without HOME there is
    // nothing to build on, and the result is an empty path.
    const Case cases[] = {
        {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", (dir / "cfg").string()}}, "/home/ann/Bilder"},
        {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", (dir / "abs").string()}}, "/srv/pictures"},
        {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", (dir / "none").string()}}, "/home/ann/Pictures"},
        {{{"HOME", (dir / "nohome").string()}}, dir / "nohome" / "Pictures"},
        {{}, ""},
    };
    // The environment of a case.
    auto envOf = [](const Case& c) {
        // Holds the case by reference, so it may be called only while that case is alive; both
        // tables outlive their loops. An unset variable gives nullopt, which differs from one set
        // to an empty string.
        return [&c](const std::string& name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
    };
    for (const Case& c : cases) EXPECT_EQ(engine::DesktopShare::xdgPicturesFolder(envOf(c)), c.expected);
    // The documents folder, its neighbour, is found the same way and falls back the same way.
    const Case documents[] = {
        {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", (dir / "cfg").string()}}, "/home/ann/Dokumente"},
        {{{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", (dir / "abs").string()}}, "/home/ann/Documents"},
        {{}, ""},
    };
    for (const Case& c : documents) EXPECT_EQ(engine::DesktopShare::xdgDocumentsFolder(envOf(c)), c.expected);
    // Reached even when a comparison above failed, because EXPECT_EQ does not leave the test.
    fs::remove_all(dir);
}

} // namespace
