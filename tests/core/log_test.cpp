/*
 * Exercises engine::Log by writing entries and checking each place they can end up: the lines held
 * in memory, the warning and error counters, the batch handed out by takeRecent, a sink, a file
 * and stderr. The fixture gives each test its own quiet log and a folder path that does not exist
 * yet, so openFile has to create it. File contents are read back through a separate stream, often
 * while the log still has the file open. The later tests set a small size limit to make rotation
 * happen within a few lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {

// A file that cannot be opened gives an empty list, because the first getline fails. The newline
// ending the last entry adds no empty element.
std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A quiet log and a fresh folder for its files, removed afterwards.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEchoToStderr(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests running at the same time apart; remove_all then
        // clears what an earlier process with the same id may have left.
        folder = fs::temp_directory_path() /
                 ("quorvane-log-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Destroyed only after TearDown, so the folder can be removed while this log still has its
    // file open, which POSIX allows.
    Log log;
    fs::path folder;
};

} // namespace

TEST_F(LogTest, EveryEntryIsOneLinePrefixedByItsLevel) {
    struct Case { Log::Level level; std::string text, expected; };
    // Each carriage return and each newline becomes its own space, so "\r\n" gives two and a
    // trailing newline gives one at the end. An empty text still makes an entry.
    const Case cases[] = {
        {Log::Level::Info, "plain", "[info] plain"},
        {Log::Level::Warning, "two\nlines", "[warning] two lines"},
        {Log::Level::Error, "crlf\r\nend\n", "[error] crlf  end "},
        {Log::Level::Info, "", "[info] "},
    };
    for (const Case& c : cases) {
        log.write(c.level, c.text);
        EXPECT_EQ(log.lines().back(), c.expected);
    }
    EXPECT_EQ(log.lines().size(), std::size(cases));
}

// A phone's system log gets each line as the file does, with its level instead of the mark.
TEST_F(LogTest, TheSinkGetsEveryLaterLineWithItsLevelAlongsideTheFile) {
    log.info("before the sink");
    std::vector<std::pair<Log::Level, std::string>> got;
    // The text arrives as a view, so it is copied into a string that can outlive the call.
    log.setSink([&](Log::Level level, std::string_view text) { got.emplace_back(level, std::string(text)); });
    ASSERT_TRUE(log.openFile(folder / "game.log"));
    log.warning("two\nlines");
    log.error("bad \xff byte");
    log.info("plain");
    const std::vector<std::pair<Log::Level, std::string>> expected = {
        {Log::Level::Warning, "two lines"}, {Log::Level::Error, "bad \xEF\xBF\xBD byte"}, {Log::Level::Info, "plain"}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(readLines(folder / "game.log"),
              (std::vector<std::string>{"[warning] two lines", "[error] bad \xEF\xBF\xBD byte", "[info] plain"}));
    // An empty function detaches the sink; the next line must leave the three collected entries as
    // they are.
    log.setSink({});
    log.info("after");
    EXPECT_EQ(got.size(), expected.size());
}

TEST_F(LogTest, CountsWarningsAndErrorsSeparately) {
    log.info("a");
    log.warning("b");
    log.warning("c");
    log.error("d");
    EXPECT_EQ(log.warningCount(), 2u);
    EXPECT_EQ(log.errorCount(), 1u);
}

TEST_F(LogTest, TakeRecentReturnsOnlyLinesSinceThePreviousCall) {
    EXPECT_TRUE(log.takeRecent().empty());
    log.info("one");
    log.info("two");
    EXPECT_EQ(log.takeRecent(), (std::vector<std::string>{"[info] one", "[info] two"}));
    EXPECT_TRUE(log.takeRecent().empty());
    log.error("three");
    EXPECT_EQ(log.takeRecent(), (std::vector<std::string>{"[error] three"}));
    // Taking lines does not remove them from memory.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(LogTest, KeepsOnlyTheLastFiveThousandLines) {
    log.info("taken");
    log.takeRecent();
    // With "taken" this makes 5011 lines, so the oldest 11 go: "taken" and 0 to 9. That leaves 10
    // at the front.
    for (int i = 0; i < 5010; ++i) log.info(std::to_string(i));
    ASSERT_EQ(log.lines().size(), 5000u);
    EXPECT_EQ(log.lines().front(), "[info] 10");
    EXPECT_EQ(log.lines().back(), "[info] 5009");
    // The lines dropped from memory cannot be handed out any more; the rest are, once.
    const auto recent = log.takeRecent();
    ASSERT_EQ(recent.size(), 5000u);
    EXPECT_EQ(recent.front(), "[info] 10");
    // Memory is full, so this line pushes out another one, yet it must still be the only new line
    // handed out.
    log.info("after");
    EXPECT_EQ(log.takeRecent(), (std::vector<std::string>{"[info] after"}));
}

TEST_F(LogTest, TrimmingKeepsUntakenLinesAligned) {
    for (int i = 0; i < 4990; ++i) log.info("old");
    log.takeRecent();
    // These bring the total to 5010, so ten old lines are dropped. A taken position of 4990 has to
    // move back to 4980; left where it was, only the last ten new lines would come out.
    for (int i = 0; i < 20; ++i) log.info("new " + std::to_string(i));
    const auto recent = log.takeRecent();
    ASSERT_EQ(recent.size(), 20u);
    EXPECT_EQ(recent.front(), "[info] new 0");
    EXPECT_EQ(recent.back(), "[info] new 19");
}

TEST_F(LogTest, FileCreatesItsFolderAndGetsEachLineAtOnce) {
    // Entries written before openFile stay out of the file.
    log.info("before the file");
    const fs::path file = folder / "deeper" / "game.log";
    ASSERT_TRUE(log.openFile(file));
    log.warning("first\nentry");
    // Read while the log is still open: every line must already be on disk.
    EXPECT_EQ(readLines(file), (std::vector<std::string>{"[warning] first entry"}));
    log.info("second");
    EXPECT_EQ(readLines(file), (std::vector<std::string>{"[warning] first entry", "[info] second"}));
}

TEST_F(LogTest, FileIsAppendedToAcrossRuns) {
    const fs::path file = folder / "game.log";
    {
        // The inner block destroys this log, closing its file before the second one opens it.
        Log earlier;
        earlier.setEchoToStderr(false);
        ASSERT_TRUE(earlier.openFile(file));
        earlier.info("run one");
    }
    ASSERT_TRUE(log.openFile(file));
    log.info("run two");
    EXPECT_EQ(readLines(file), (std::vector<std::string>{"[info] run one", "[info] run two"}));
}

TEST_F(LogTest, FileThatCannotBeOpenedIsReportedAndTheOldFileKept) {
    const fs::path good = folder / "game.log";
    ASSERT_TRUE(log.openFile(good));
    // A regular file where a folder should be: fails even for a privileged user.
    std::ofstream(folder / "blocker") << "x";
    ::testing::internal::CaptureStderr();
    // The failure must reach stderr even though the fixture turned echoing off, and as a single
    // line.
    EXPECT_FALSE(log.openFile(folder / "blocker" / "sub" / "game.log"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("blocker"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    log.info("still here");
    // Only the last line is compared, so the file may also hold a line about the failed open.
    const auto lines = readLines(good);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "[info] still here");
}

TEST_F(LogTest, EchoToStderrFollowsTheSwitch) {
    ::testing::internal::CaptureStderr();
    log.info("silent");
    log.setEchoToStderr(true);
    log.error("loud\nline");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[error] loud line\n");
}

namespace {

TEST_F(LogTest, TheFileIsRotatedAtItsSizeKeepingOnePreviousFile) {
    const fs::path file = folder / "game.log";
    fs::path previous = file;
    // Appends to the file name itself, giving game.log.1 in the same folder.
    previous += ".1";
    log.setMaxFileBytes(1000);
    ASSERT_TRUE(log.openFile(file));
    const std::string text(90, 'x'); // "[info] " + 90 + newline: 98 bytes a line
    // Ten lines make 980 bytes and an eleventh would make 1078, so rotation comes after every
    // tenth line and both files end at 980.
    for (int i = 0; i < 100; ++i) log.info(text);
    EXPECT_LE(fs::file_size(file), 1000u);
    EXPECT_LE(fs::file_size(previous), 1000u);
    EXPECT_GT(fs::file_size(previous), 900u);
    // Only one previous file, and every line in the two is whole.
    EXPECT_FALSE(fs::exists(folder / "game.log.2"));
    for (const auto& f : {file, previous})
        for (const auto& line : readLines(f)) EXPECT_EQ(line, "[info] " + text);
    // An existing file counts from its size: reopening a full one rotates at the next line.
    Log again;
    again.setEchoToStderr(false);
    // The limit equals the present size, so any further line goes past it.
    again.setMaxFileBytes(fs::file_size(file));
    ASSERT_TRUE(again.openFile(file));
    again.info("after");
    EXPECT_EQ(readLines(file), std::vector<std::string>{"[info] after"});
}

TEST_F(LogTest, ALogThatSharesItsFileAppendsWithoutRotatingIt) {
    // The owner's log and a second game's, on one file: only the owner rotates it, so a line the
    // owner writes after the second game went past the size still lands in the file it has open.
    const fs::path file = folder / "game.log";
    fs::path previous = file;
    previous += ".1";
    log.setMaxFileBytes(1000);
    ASSERT_TRUE(log.openFile(file));
    log.info("owner first");
    Log guest;
    guest.setEchoToStderr(false);
    // The same limit as the owner's, so only Rotation::Never stops this log from rotating.
    guest.setMaxFileBytes(1000);
    ASSERT_TRUE(guest.openFile(file, Log::Rotation::Never));
    const std::string text(90, 'x');
    // 20 lines of 98 bytes after the owner's 19 make 1979 bytes, well past the limit.
    for (int i = 0; i < 20; ++i) guest.info(text);
    EXPECT_FALSE(fs::exists(previous));
    EXPECT_GT(fs::file_size(file), 1000u);
    log.info("owner again");
    // The owner may or may not rotate on its last line; either way one file must hold all 22
    // lines, 1 + 20 + 1.
    const auto lines = readLines(fs::exists(previous) ? previous : file);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines.front(), "[info] owner first");
    EXPECT_EQ(lines.back(), "[info] owner again");
}

TEST_F(LogTest, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
    // 0xFF never occurs in UTF-8, and 0xC3 starts a two-byte character that the space does not
    // complete. Each gets its own replacement and the space survives.
    log.info("name \xFF\xC3 end");
    EXPECT_EQ(log.lines().back(), "[info] name \xEF\xBF\xBD\xEF\xBF\xBD end");
}

} // namespace
