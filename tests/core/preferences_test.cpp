#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <cerrno>

#include <sys/mount.h>
#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace fs = std::filesystem;
using engine::JsonFilePreferences;
using engine::PreferenceStore;

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

fs::path withSuffix(fs::path p, const std::string& suffix) {
    p += suffix;
    return p;
}

// A fresh folder per test, a quiet log, and helpers to open the store as the game would.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEchoToStderr(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("quorvane-prefs-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "prefs.json";
    }
    void TearDown() override { fs::remove_all(folder); }

    std::unique_ptr<JsonFilePreferences> open() { return std::make_unique<JsonFilePreferences>(file, log); }

    // Saves a store holding exactly these values.
    void saveState(const std::map<std::string, PreferenceStore::Value>& values) {
        auto p = open();
        p->deleteAll();
        for (const auto& [k, v] : values) {
            if (const auto* i = std::get_if<std::int32_t>(&v)) p->setInt(k, *i);
            else p->setString(k, std::get<std::string>(v));
        }
        ASSERT_TRUE(p->save());
    }

    fs::path bak() const { return withSuffix(file, ".bak"); }
    // The temporary name older versions used; a crash of one may have left it.
    fs::path tmp() const { return withSuffix(file, ".tmp"); }
    // A temporary file of any writer is left beside the file.
    bool anyTemporary() const { return !engine::temporariesOf(file).empty(); }
    fs::path corrupt(int n) const { return withSuffix(file, ".corrupt-" + std::to_string(n)); }

    engine::Log log;
    fs::path folder;
    fs::path file;
};

using Values = std::map<std::string, PreferenceStore::Value>;
const Values StateA{{"level", 3}, {"name", std::string("first")}};
const Values StateB{{"level", 4}, {"name", std::string("second")}, {"coins", 120}};

} // namespace

TEST(PreferenceStore, AKeyOfTheOtherTypeReadsAsMissing) {
    engine::MemoryPreferences p;
    p.setInt("count", 7);
    p.setString("title", "7");
    EXPECT_EQ(p.getInt("count"), 7);
    EXPECT_EQ(p.getString("count"), std::nullopt);
    EXPECT_EQ(p.getString("count", "fallback"), "fallback");
    EXPECT_EQ(p.getString("title"), "7");
    EXPECT_EQ(p.getInt("title"), std::nullopt);
    EXPECT_EQ(p.getInt("title", -5), -5);
    EXPECT_TRUE(p.hasKey("count"));
    EXPECT_TRUE(p.hasKey("title"));
    EXPECT_FALSE(p.hasKey("other"));
    // Setting the other type replaces the value.
    p.setString("count", "now text");
    EXPECT_EQ(p.getInt("count"), std::nullopt);
    EXPECT_EQ(p.getString("count"), "now text");
}

TEST_F(PreferencesTest, MissingFileIsAQuietFreshStart) {
    auto p = open();
    EXPECT_TRUE(p->values().empty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(fs::exists(file)); // nothing is written until asked
}

TEST_F(PreferencesTest, ReloadGivesExactlyWhatWasSaved) {
    const Values saved{
        {"min", INT32_MIN},
        {"max", INT32_MAX},
        {"zero", 0},
        {"empty", std::string()},
        {"polish", std::string("Zażółć gęślą jaźń")},
        {"cjk", std::string("日本語のテキスト")},
        {"emoji", std::string("car \xF0\x9F\x9A\x97")},
        {"escapes", std::string("quote\" backslash\\ newline\n tab\t nul-free")},
        {"ключ", std::string("unicode key")},
    };
    saveState(saved);
    auto p = open();
    EXPECT_EQ(p->values(), saved);
    EXPECT_EQ(p->getInt("min"), INT32_MIN);
    EXPECT_EQ(p->getInt("max"), INT32_MAX);
    EXPECT_EQ(log.warningCount(), 0u);
    EXPECT_FALSE(anyTemporary());
}

TEST_F(PreferencesTest, TypesSurviveTheFile) {
    saveState({{"number", 12}, {"text", std::string("12")}});
    auto p = open();
    EXPECT_EQ(p->getInt("number"), 12);
    EXPECT_EQ(p->getString("number"), std::nullopt);
    EXPECT_EQ(p->getString("text"), "12");
    EXPECT_EQ(p->getInt("text"), std::nullopt);
    EXPECT_TRUE(p->hasKey("number") && p->hasKey("text"));
}

TEST_F(PreferencesTest, DeleteAllThenSaveGivesAnEmptyStore) {
    saveState(StateB);
    {
        auto p = open();
        p->deleteKey("coins");
        ASSERT_TRUE(p->save());
    }
    EXPECT_FALSE(open()->hasKey("coins"));
    {
        auto p = open();
        p->deleteAll();
        ASSERT_TRUE(p->save());
    }
    EXPECT_TRUE(open()->values().empty());
}

TEST_F(PreferencesTest, SaveKeepsThePreviousFileAsBackupAndCounts) {
    saveState(StateA);
    EXPECT_FALSE(fs::exists(bak())); // nothing to keep on the first save
    auto p = open();
    p->setInt("level", 4);
    EXPECT_EQ(p->saveCount(), 0);
    ASSERT_TRUE(p->save());
    ASSERT_TRUE(p->save());
    EXPECT_EQ(p->saveCount(), 2);
    EXPECT_EQ(JsonFilePreferences(bak(), log).getInt("level"), 4);
    // The backup is the state before the last save, the main file the new one.
    fs::remove(bak());
    p->setInt("level", 5);
    ASSERT_TRUE(p->save());
    EXPECT_EQ(JsonFilePreferences(bak(), log).getInt("level"), 4);
    EXPECT_EQ(open()->getInt("level"), 5);
    EXPECT_FALSE(anyTemporary());
}

TEST_F(PreferencesTest, SaveCreatesTheDataFolder) {
    file = folder / "not" / "yet" / "prefs.json";
    saveState(StateA);
    EXPECT_EQ(open()->values(), StateA);
}

// The moments a save can be interrupted, reproduced on disk: each must load the newest
// complete state.
TEST_F(PreferencesTest, InterruptedSaveLoadsTheLastCompleteState) {
    struct Case {
        const char* moment;
        bool mainMovedToBak;  // the main file (StateB) was already renamed to the backup
        const char* tempText; // what the unfinished temporary file holds
        Values expected;
    };
    const Values newest{{"level", 9}};
    const Case cases[] = {
        {"while writing the temporary file", false, "{\n  \"level\": 9,\n  \"na", StateB},
        {"with an empty temporary file", false, "", StateB},
        // The temporary file was complete and synced before the first rename: it is the newest.
        {"between keeping the backup and replacing the main file", true, "{\"level\": 9}", newest},
        {"with only a truncated temporary file beside the backup", true, "{\"lev", StateB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        fs::remove_all(folder);
        fs::create_directories(folder);
        saveState(StateA);
        saveState(StateB); // main = B, backup = A
        if (c.mainMovedToBak) fs::rename(file, bak());
        writeFile(tmp(), c.tempText);
        log = engine::Log();
        log.setEchoToStderr(false);

        auto p = open();
        EXPECT_EQ(p->values(), c.expected);
        EXPECT_EQ(log.warningCount(), 0u);
        EXPECT_EQ(p->loadProblem(), PreferenceStore::LoadProblem::None);
        EXPECT_FALSE(fs::exists(corrupt(1)));
        // A recovered file has its name again, so a crash in the next save cannot lose it.
        if (c.expected == newest) {
            EXPECT_TRUE(fs::exists(file));
            EXPECT_FALSE(anyTemporary());
        }
        // And the next save completes normally.
        p->setInt("level", 10);
        ASSERT_TRUE(p->save());
        EXPECT_EQ(open()->getInt("level"), 10);
    }
}

TEST_F(PreferencesTest, CorruptFilesAreSetAsideWithoutOverwritingEarlierOnes) {
    saveState(StateA);
    saveState(StateB); // main = B, backup = A
    writeFile(file, "{\"level\": 5, oops");
    {
        auto p = open();
        EXPECT_EQ(p->values(), StateA);
        EXPECT_EQ(readFile(corrupt(1)), "{\"level\": 5, oops");
        EXPECT_FALSE(fs::exists(file));
        EXPECT_GE(log.warningCount(), 1u);
        EXPECT_NE(log.lines().front().find(".corrupt-1"), std::string::npos) << log.lines().front();
        EXPECT_EQ(p->loadProblem(), PreferenceStore::LoadProblem::SetAside);
        ASSERT_TRUE(p->save()); // main = A again; the backup is untouched as there was no main
    }
    writeFile(file, "second corruption");
    auto p = open();
    EXPECT_EQ(p->values(), StateA);
    EXPECT_EQ(readFile(corrupt(1)), "{\"level\": 5, oops");
    EXPECT_EQ(readFile(corrupt(2)), "second corruption");
}

TEST_F(PreferencesTest, ValidJsonThatIsNotAnObjectCountsAsCorrupt) {
    for (const char* text : {"[1, 2]", "42", "\"text\"", "null", "", "{} {}", "\xEF\xBB"}) {
        SCOPED_TRACE(text);
        fs::remove_all(folder);
        fs::create_directories(folder);
        saveState(StateA);
        saveState(StateB);
        writeFile(file, text);
        EXPECT_EQ(open()->values(), StateA);
        EXPECT_TRUE(fs::exists(corrupt(1)));
    }
}

TEST_F(PreferencesTest, CorruptFileWithoutUsableBackupStartsEmptyAndSaysSo) {
    struct Case { const char* name; bool backupPresent; };
    for (const Case c : {Case{"no backup", false}, Case{"corrupt backup", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeFile(file, "{broken");
        if (c.backupPresent) writeFile(bak(), "also broken");
        log = engine::Log();
        log.setEchoToStderr(false);

        auto p = open();
        EXPECT_TRUE(p->values().empty());
        EXPECT_EQ(log.warningCount(), 2u); // set aside, and starting empty
        EXPECT_NE(log.lines().back().find("empty"), std::string::npos) << log.lines().back();
        EXPECT_TRUE(fs::exists(corrupt(1)));
    }
}

TEST_F(PreferencesTest, HandEditedValuesOfAnotherTypeAreDroppedOneLineEach) {
    writeFile(file, R"({
        "keep": 5, "name": "racer", "low": -2147483648, "high": 2147483647,
        "ratio": 1.5, "whole float": 2.0, "sound": true, "nothing": null,
        "too big": 2147483648, "too small": -2147483649, "huge": 18446744073709551616,
        "list": [1], "nested": {"a": 1}
    })");
    auto p = open();
    EXPECT_EQ(p->values(), (Values{{"keep", 5}, {"name", std::string("racer")}, {"low", INT32_MIN},
                                   {"high", INT32_MAX}}));
    EXPECT_EQ(log.warningCount(), 9u);
    for (const char* key : {"ratio", "whole float", "sound", "nothing", "too big", "too small", "huge",
                            "list", "nested"}) {
        int mentions = 0;
        for (const auto& line : log.lines()) mentions += line.find("'" + std::string(key) + "'") != std::string::npos;
        EXPECT_EQ(mentions, 1) << key;
    }
    EXPECT_FALSE(fs::exists(corrupt(1))); // the file itself was fine
}

TEST_F(PreferencesTest, SaveIntoAnUnwritablePlaceFailsAndLosesNothing) {
    // A regular file where the data folder should be stops even a privileged user.
    writeFile(folder / "blocker", "x");
    file = folder / "blocker" / "data" / "prefs.json";
    auto p = open();
    p->setInt("level", 8);
    p->setString("name", "kept");
    EXPECT_FALSE(p->save());
    EXPECT_EQ(p->saveCount(), 1);
    EXPECT_EQ(log.warningCount(), 1u);
    EXPECT_EQ(p->getInt("level"), 8);
    EXPECT_EQ(p->getString("name"), "kept");
    EXPECT_EQ(readFile(folder / "blocker"), "x");
}

TEST_F(PreferencesTest, FailedSaveLeavesTheOldFilesAsTheyWere) {
    // The temporary file cannot be created: its name is too long for the file system, while the
    // file's own name and its backup's fit.
    file = folder / (std::string(255 - std::string(".bak").size(), 'p'));
    writeFile(bak(), "{\"level\": 3}\n");
    writeFile(file, "{\"level\": 4}\n");
    const std::string mainBefore = readFile(file), bakBefore = readFile(bak());
    auto p = open();
    p->setInt("level", 99);
    EXPECT_FALSE(p->save());
    EXPECT_EQ(log.warningCount(), 1u);
    EXPECT_EQ(p->getInt("level"), 99);
    EXPECT_EQ(readFile(file), mainBefore);
    EXPECT_EQ(readFile(bak()), bakBefore);
}

TEST_F(PreferencesTest, TextThatIsNotUtf8LosesOnlyItsOwnKey) {
    // One bad byte in a value and one in a key; a U+FFFD the game's own writer put there is text.
    writeFile(file, "{\"money\": 50, \"language\": \"Pol\xFFish\", \"name\": \"ok \xEF\xBF\xBD\", "
                    "\"ba\xFE" "d\": 1, \"best_score\": 7}");
    auto p = open();
    EXPECT_EQ(p->values(), (Values{{"money", 50}, {"name", std::string("ok \xEF\xBF\xBD")}, {"best_score", 7}}));
    EXPECT_EQ(log.warningCount(), 2u);
    EXPECT_EQ(p->loadProblem(), PreferenceStore::LoadProblem::None);
    EXPECT_FALSE(fs::exists(corrupt(1)));
    // Bad bytes outside any text still make the file unreadable.
    writeFile(file, "{\"money\": 5\xFF}");
    EXPECT_TRUE(open()->values().empty());
    EXPECT_TRUE(fs::exists(corrupt(1)));
}

// A file that exists but cannot be opened is the player's progress all the same: it is never
// moved or overwritten, the reason is logged and nothing is saved in this run.
TEST_F(PreferencesTest, AFileThatCannotBeOpenedIsLeftAloneAndNothingIsSaved) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason; // the system's words
        bool needsUnprivileged;
    };
    const Case cases[] = {
        {"a loop of links", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }, "Too many levels of symbolic links", false},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "Is a directory", false},
        {"no read permission",
         [](const fs::path& f) {
             writeFile(f, "{\"money\": 500}");
             fs::permissions(f, fs::perms::none);
         },
         "Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsUnprivileged && ::geteuid() == 0) continue; // permissions do not stop root
        fs::remove_all(folder);
        fs::create_directories(folder);
        saveState(StateA);
        fs::rename(file, bak());
        const std::string backupBefore = readFile(bak());
        c.make(file);
        log = engine::Log();
        log.setEchoToStderr(false);

        auto p = open();
        EXPECT_TRUE(p->values().empty());
        EXPECT_EQ(p->loadProblem(), PreferenceStore::LoadProblem::CannotOpen);
        EXPECT_FALSE(p->savingEnabled());
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines().front().find(c.reason), std::string::npos) << log.lines().front();
        p->setInt("money", 1);
        EXPECT_FALSE(p->save());
        EXPECT_FALSE(p->save());
        EXPECT_EQ(log.warningCount(), 1u) << "one line says the run does not save";
        EXPECT_TRUE(fs::symlink_status(file).type() != fs::file_type::not_found);
        EXPECT_FALSE(fs::exists(corrupt(1)));
        EXPECT_FALSE(anyTemporary());
        EXPECT_EQ(readFile(bak()), backupBefore);
        if (c.needsUnprivileged) fs::permissions(file, fs::perms::owner_all);
    }
}

// A full disk or an I/O error during a save: the old file stays, the reason is logged, and the
// game goes on with its values in memory and saves again later.
TEST_F(PreferencesTest, AWriteErrorKeepsTheOldFileAndTheGameGoesOn) {
    saveState(StateA);
    saveState(StateB);
    const std::string mainBefore = readFile(file), bakBefore = readFile(bak());
    for (int error : {ENOSPC, EIO, EDQUOT}) {
        SCOPED_TRACE(error);
        auto p = open();
        p->setInt("level", 77);
        p->setWriteFunction([error](int fd, std::string_view bytes) {
            // Half of it reaches the disk, then the disk is full.
            if (::write(fd, bytes.data(), bytes.size() / 2) < 0) return false;
            errno = error;
            return false;
        });
        log = engine::Log();
        log.setEchoToStderr(false);
        EXPECT_FALSE(p->save());
        ASSERT_EQ(log.warningCount(), 1u);
        EXPECT_NE(log.lines().back().find(std::strerror(error)), std::string::npos) << log.lines().back();
        EXPECT_EQ(readFile(file), mainBefore);
        EXPECT_EQ(readFile(bak()), bakBefore);
        EXPECT_FALSE(anyTemporary());
        EXPECT_EQ(p->getInt("level"), 77);
    }
    auto p = open();
    p->setInt("level", 78);
    EXPECT_TRUE(p->save());
    EXPECT_EQ(open()->getInt("level"), 78);
}

// The same on a real full filesystem: a 16 KiB tmpfs (needs the right to mount, as in CI).
TEST_F(PreferencesTest, ATinyFilesystemThatFillsUpKeepsTheLastSave) {
    const fs::path tiny = folder / "tiny";
    fs::create_directories(tiny);
    if (::mount("tmpfs", tiny.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{tiny};
    file = tiny / "prefs.json";
    saveState(StateA);
    const std::string before = readFile(file);
    auto p = open();
    p->setString("name", std::string(64 * 1024, 'x')); // more than the whole filesystem
    EXPECT_FALSE(p->save());
    EXPECT_NE(log.lines().back().find("No space left on device"), std::string::npos) << log.lines().back();
    EXPECT_EQ(readFile(file), before);
    EXPECT_FALSE(anyTemporary());
    EXPECT_EQ(open()->values(), StateA);
    // Once there is room again, saving works.
    p->setString("name", "short");
    EXPECT_TRUE(p->save());
    EXPECT_EQ(open()->getString("name"), "short");
}

namespace {

// A save that fails is remembered with the system's words, to be told once a run; what was not
// saved stays and the next save writes all of it.
TEST_F(PreferencesTest, AFailedSaveIsKeptToBeToldOnceAndTheNextSaveTriesAgain) {
    saveState(StateA);
    auto p = open();
    bool full = true;
    p->setWriteFunction([&full](int fd, std::string_view bytes) {
        if (!full) return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        errno = ENOSPC;
        return false;
    });
    EXPECT_TRUE(p->saveFailure().empty());
    p->setInt("coins", 55);
    EXPECT_FALSE(p->save());
    EXPECT_EQ(p->saveFailure(), std::strerror(ENOSPC));
    EXPECT_TRUE(p->saveFailureToTell());
    p->acknowledgeSaveFailure();
    p->setInt("coins", 62);
    EXPECT_FALSE(p->save());
    EXPECT_FALSE(p->saveFailureToTell()) << "told once a run";
    full = false;
    EXPECT_TRUE(p->save());
    EXPECT_TRUE(p->saveFailure().empty());
    EXPECT_EQ(open()->getInt("coins"), 62);
}

// A game that found the folder owned by another reads the newest complete state, as the owner
// would, and never changes a file.
TEST_F(PreferencesTest, AReaderLoadsTheNewestStateAndChangesNothing) {
    struct Case {
        const char* moment;
        bool mainMovedToBak; // the owner is between the two renames of a save
        const char* mainText; // replaces the main file when set
        Values expected;
    };
    const Values newest{{"level", 9}};
    const Case cases[] = {
        {"a whole file", false, nullptr, StateB},
        {"between the two renames", true, nullptr, newest},
        {"an unreadable file", false, "{\"level\":", StateA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        fs::remove_all(folder);
        fs::create_directories(folder);
        saveState(StateA);
        saveState(StateB);
        if (c.mainMovedToBak) {
            fs::rename(file, bak());
            writeFile(withSuffix(file, ".tmp-4242-7"), "{\"level\": 9}");
        }
        if (c.mainText) writeFile(file, c.mainText);
        std::map<std::string, std::string> before;
        for (const auto& e : fs::directory_iterator(folder)) before[e.path().filename().string()] = readFile(e.path());

        JsonFilePreferences p(file, log, JsonFilePreferences::Access::Reader);
        EXPECT_EQ(p.values(), c.expected);
        EXPECT_EQ(p.loadProblem(), PreferenceStore::LoadProblem::FolderInUse);
        EXPECT_FALSE(p.savingEnabled());
        p.setInt("level", 100);
        EXPECT_FALSE(p.save());
        EXPECT_TRUE(p.saveFailure().empty()) << "not a failure: this game does not save";
        std::map<std::string, std::string> after;
        for (const auto& e : fs::directory_iterator(folder)) after[e.path().filename().string()] = readFile(e.path());
        EXPECT_EQ(after, before) << "no file changed";
    }
}

// Crashes mid-write leave temporary files of their own names behind; after a crash between the
// two renames the newest whole one is the state.
TEST_F(PreferencesTest, AnInterruptedSaveIsTheNewestWholeTemporaryFile) {
    saveState(StateA);
    saveState(StateB);
    fs::rename(file, bak());
    const auto at = fs::file_time_type::clock::now();
    const std::pair<const char*, const char*> temporaries[] = {
        {".tmp-100-1", "{\"level\": 7}"}, // an older crash's, whole
        {".tmp-300-2", "{\"lev"},         // a newer one cut short: never the state
        {".tmp-200-5", "{\"level\": 8}"}, // the save that was under way
    };
    int age = 30;
    for (const auto& [suffix, text] : temporaries) {
        writeFile(withSuffix(file, suffix), text);
        fs::last_write_time(withSuffix(file, suffix), at - std::chrono::seconds(age));
        age -= 10;
    }
    auto p = open();
    EXPECT_EQ(p->getInt("level"), 8);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(withSuffix(file, ".tmp-200-5")));
}

} // namespace
