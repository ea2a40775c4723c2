#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/desktop/DesktopApplication.h"
#include "engine/desktop/DesktopJavaBridge.h"
#include "engine/desktop/DesktopSettings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Matches a substring in any line logged so far, so it shows that something was reported but not
// when or how often.
bool logHas(const Log& log, const std::string& text) {
    for (const std::string& l : log.lines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// A fresh temporary folder and control over the environment SDL reads (data folder, locale);
// both are put back afterwards.
class DesktopEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the echo only; the lines are still kept for logHas.
        log.setEchoToStderr(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name keep parallel runs apart. Clearing the folder first
        // removes what an interrupted run with the same id may have left.
        root = fs::temp_directory_path() /
               ("quorvane_desktop_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
        for (const char* name : {"XDG_DATA_HOME", "HOME", "LANG", "LANGUAGE", "LC_ALL"}) {
            // An unset variable is stored as nullopt, not as an empty string, so that TearDown can
            // unset it again.
            const char* v = std::getenv(name);
            saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        // The per-user data folder now falls inside root and is deleted with it.
        setEnv("XDG_DATA_HOME", (root / "xdg").string());
    }
    void TearDown() override {
        for (auto& [name, value] : saved) setEnv(name, value);
        std::error_code ec;
        // Done before deleting root, because a test may have made a folder in it the working
        // directory, and later calls to current_path would fail in a deleted one. The error code
        // versions keep cleanup from throwing.
        fs::current_path(oldCwd, ec);
        fs::remove_all(root, ec);
    }
    static void setEnv(const std::string& name, const std::optional<std::string>& value) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    // A path that can never be created: its parent is a file.
    fs::path impossibleFolder() {
        // The unnamed stream closes at the end of the statement, so the file is on disk before the
        // path is used.
        std::ofstream(root / "file") << "x";
        return root / "file" / "saves";
    }
    DesktopApplication makeApp(DesktopSettings s = {}) { return DesktopApplication(std::move(s), log); }

    Log log;
    fs::path root;
    // Read when the fixture is constructed, before a test body can change directory.
    fs::path oldCwd = fs::current_path();
    std::map<std::string, std::optional<std::string>> saved;
};

using DesktopDataFolder = DesktopEnvironment;

TEST_F(DesktopDataFolder, OverrideIsCreatedWithItsParents) {
    DesktopSettings s;
    s.dataFolder = root / "a" / "b" / "saves";
    auto app = makeApp(s);
    EXPECT_EQ(app.dataFolder(), s.dataFolder);
    EXPECT_TRUE(fs::is_directory(s.dataFolder));
}

TEST_F(DesktopDataFolder, DefaultIsThePerUserFolder) {
    auto app = makeApp();
    EXPECT_TRUE(fs::is_directory(app.dataFolder()));
    // The first step below the data root must be Quorvane; a folder elsewhere would give a
    // different first step, such as two dots.
    EXPECT_EQ(app.dataFolder().lexically_relative(root / "xdg").begin()->string(), "Quorvane")
        << app.dataFolder();
    // A path ending in a separator has an empty filename, so this comparison would fail on one.
    EXPECT_EQ(app.dataFolder().filename(), "Quorvane") << "no trailing separator";
}

TEST_F(DesktopDataFolder, UnusableOverrideIsReportedAndNeverSwappedForTheUsersFolder) {
    DesktopSettings s;
    s.dataFolder = impossibleFolder();
    auto app = makeApp(s);
    // The chosen path is still returned although it can't be created; callers learn of the failure
    // from dataFolderError and the log.
    EXPECT_EQ(app.dataFolder(), s.dataFolder);
    EXPECT_FALSE(app.dataFolderError().empty());
    EXPECT_TRUE(logHas(log, "cannot be used"));
    EXPECT_FALSE(fs::exists(root / "xdg" / "Quorvane")) << "the per-user folder is left alone";
}

TEST_F(DesktopDataFolder, WithoutAnyFolderUsesOneInTheCurrentDirectory) {
    // Both variables must go: with HOME still set, the folder would be found below it, as the next
    // test shows.
    setEnv("XDG_DATA_HOME", std::nullopt);
    setEnv("HOME", std::nullopt);
    // Comes before the application is built so that the fallback folder lands inside root.
    fs::current_path(root);
    DesktopSettings s;
    auto app = makeApp(s);
    EXPECT_EQ(app.dataFolder(), root / "QuorvaneData");
    EXPECT_TRUE(fs::is_directory(root / "QuorvaneData"));
    EXPECT_TRUE(logHas(log, "no per-user folder"));
}

TEST_F(DesktopDataFolder, ARelativeXdgDataHomeIsIgnoredForTheHomeFolder) {
    // The XDG rules say a relative path is invalid: used, it would move with the working folder.
    setEnv("HOME", (root / "home").string());
    // From root/cwd these would lead to folders inside cwd or, for the last one, to root/xdg. The
    // expected path is the same for all three, built from HOME.
    for (const char* relative : {"xdg", "./xdg", "../xdg"}) {
        setEnv("XDG_DATA_HOME", relative);
        fs::create_directories(root / "cwd");
        fs::current_path(root / "cwd");
        auto app = makeApp();
        EXPECT_EQ(app.dataFolder(), root / "home" / ".local" / "share" / "Quorvane" / "Quorvane") << relative;
    }
}

using DesktopLanguage = DesktopEnvironment;

TEST_F(DesktopLanguage, OverrideTakesNamesAndLocales) {
    // A language that none of the cases expects, so an override that was ignored would show up as
    // Japanese.
    setEnv("LANG", "ja_JP.UTF-8");
    const std::pair<const char*, const char*> cases[] = {
        {"Polish", "Polish"}, {"german", "German"}, {"pl", "Polish"},
        {"zh_TW", "ChineseTraditional"}, {"Unknown", "Unknown"},
    };
    // Names match whatever their case, and locale codes are mapped too. The name Unknown counts as
    // a valid choice and doesn't fall back to the system's language.
    for (const auto& [given, expected] : cases) {
        DesktopSettings s;
        s.language = given;
        EXPECT_EQ(makeApp(s).systemLanguage(), expected) << given;
    }
}

TEST_F(DesktopLanguage, UnknownOverrideIsLoggedAndTheSystemsIsUsed) {
    setEnv("LANG", "ko_KR.UTF-8");
    // LANGUAGE can name preferred locales as well, so one set on the test machine could change the
    // result.
    setEnv("LANGUAGE", std::nullopt);
    DesktopSettings s;
    s.language = "Klingon";
    EXPECT_EQ(makeApp(s).systemLanguage(), "Korean");
    EXPECT_TRUE(logHas(log, "Klingon"));
}

TEST_F(DesktopLanguage, SystemLocaleIsMapped) {
    setEnv("LANGUAGE", std::nullopt);
    setEnv("LANG", "zh_TW.UTF-8");
    auto app = makeApp();
    // Chinese is told apart by region: TW gives the traditional form and CN the simplified one, so
    // the language code alone isn't enough.
    EXPECT_EQ(app.systemLanguage(), "ChineseTraditional");
    // Read at every call: a changed system language shows at once.
    setEnv("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(app.systemLanguage(), "ChineseSimplified");
}

TEST_F(DesktopLanguage, FirstKnownPreferredLocaleWins) {
    // C names no language and is passed over; de_AT is then the first locale that maps, by its
    // language part.
    setEnv("LANG", "C");
    setEnv("LANGUAGE", "de_AT:en_US");
    EXPECT_EQ(makeApp().systemLanguage(), "German");
}

TEST_F(DesktopLanguage, NoLocaleIsUnknown) {
    setEnv("LANG", std::nullopt);
    setEnv("LANGUAGE", std::nullopt);
    EXPECT_EQ(makeApp().systemLanguage(), "Unknown");
}

class DesktopUrls : public DesktopEnvironment {
protected:
    DesktopApplication makeRecordingApp() {
        // The recorder refers to the fixture through this, so the application must not outlive it,
        // and a change to succeed counts from the next call. The error text is set each time but
        // matters only when succeed is false.
        return DesktopApplication({}, log, [this](const std::string& url, std::string& error) {
            opened.push_back(url);
            error = "no browser";
            return succeed;
        });
    }
    std::vector<std::string> opened;
    bool succeed = true;
};

TEST_F(DesktopUrls, AddressReachesTheOpenerUnchanged) {
    auto app = makeRecordingApp();
    // The space, dollar sign, backticks, semicolon and pipe would be changed or run if the address
    // passed through a shell, so an exact match shows it arrives as plain text.
    const std::string url = "https://example.com/a b?q=1&r=$(reboot);`id`|x";
    app.openUrl(url);
    EXPECT_THAT(opened, ::testing::ElementsAre(url));
    EXPECT_TRUE(logHas(log, url));
}

TEST_F(DesktopUrls, NonAddressesAreRefused) {
    auto app = makeRecordingApp();
    // Each entry lacks a valid scheme or holds a line break. A space is refused inside the scheme,
    // though the test above accepts one later in the address. Eight inputs give eight warnings,
    // one each.
    for (const char* bad : {"", "example.com", "-h", "--help", ":x", "1http://x", "https://x\n--help",
                            "ht tp://x"})
        app.openUrl(bad);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log.warningCount(), 8u);
}

TEST_F(DesktopUrls, StoreAddressesOpenTheStoresWebPage) {
    DesktopSettings settings;
    settings.storeWebPage = "https://store.example/app?id=";
    DesktopApplication app(settings, log, [this](const std::string& url, std::string&) {
        opened.push_back(url);
        return true;
    });
    app.openUrl("market://details?id=com.quorvane.game");
    // The identifier is appended to storeWebPage as it stands, so that setting has to end where
    // the identifier belongs.
    EXPECT_THAT(opened, ::testing::ElementsAre("https://store.example/app?id=com.quorvane.game"));
    EXPECT_TRUE(logHas(log, "market://details?id=com.quorvane.game"));
    EXPECT_TRUE(logHas(log, "Open URL: https://store.example/app?id=com.quorvane.game"));
    // Only an identifier is carried over; other store addresses go to the system as they are.
    for (const char* bad : {"market://details?id=", "market://details?id=a&b=c", "market://details?id=a/../b"})
        app.openUrl(bad);
    // Still only the first address: an empty identifier, an extra parameter and a path are each
    // refused with one warning, and none reaches the opener.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(log.warningCount(), 3u);
    app.openUrl("market://search?q=cars");
    EXPECT_EQ(opened.back(), "market://search?q=cars");
}

TEST_F(DesktopUrls, FailureIsLogged) {
    succeed = false;
    auto app = makeRecordingApp();
    app.openUrl("mailto:team@quorvane.example");
    // One attempt and no retry; the opener's own error text ends up in the log.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(logHas(log, "no browser"));
}

TEST_F(DesktopEnvironment, SimpleServices) {
    DesktopSettings s;
    s.editor = true;
    s.productName = "Quorvane Test";
    auto app = makeApp(s);
    EXPECT_TRUE(app.isEditor());
    EXPECT_EQ(app.productName(), "Quorvane Test");
    // Not set above, so this is the default identifier.
    EXPECT_EQ(app.bundleIdentifier(), "com.quorvane.game");
    EXPECT_FALSE(app.quitRequested());
    // Only raises a flag that the owner of the loop has to check; execution carries on here.
    app.quit();
    EXPECT_TRUE(app.quitRequested());
    app.setScreenSize({1080, 1920});
    EXPECT_EQ(app.screenSize(), glm::ivec2(1080, 1920));
    // Without a window SDL has no clipboard: one log line, nothing else.
    app.setClipboard("score 12");
    EXPECT_TRUE(logHas(log, "Clipboard"));
}

// Beyond the stand-ins for sharing (DesktopShareTest), every request is null and logged once.
TEST(DesktopJavaBridgeTest, EverythingElseIsNullAndLoggedOncePerName) {
    Log log;
    log.setEchoToStderr(false);
    DesktopJavaBridge java(log);
    // Three rounds make five different requests, and repeats add no log lines.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(java.newObject("com.ads.Banner", {1, std::string("x")}));
        // The activity is a stand-in object, but only the share's calls reach it.
        const JavaObject activity = java.currentActivity();
        EXPECT_TRUE(activity);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(java.callMethod(activity, "finish", {})));
        // Each activity obtained has to be released; the count of live objects is back at zero
        // after the loop only because every round does so.
        java.release(activity);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(java.callMethod({}, "show", {})));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(java.callStatic("com.ads.Ads", "init", {true})));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(java.getStaticField("android.os.Build", "MODEL")));
    }
    EXPECT_EQ(java.liveObjects(), 0u);
    // Same method name on another class is a different call.
    java.callStatic("com.ads.Other", "init", {});
    // Five requests from the loop plus com.ads.Other.init. Getting and releasing the activity logs
    // nothing, or the count would be higher.
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_TRUE(logHas(log, "com.ads.Banner"));
    EXPECT_TRUE(logHas(log, "android.os.Build.MODEL"));
}

} // namespace
} // namespace engine
