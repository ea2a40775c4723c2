// The log on a phone's system log, through a stand-in liblog that keeps what it was given: each
// line at its level's priority under the game's tag; a line longer than one entry holds goes
// as several, cut between characters, and nothing of it is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <android/log.h>

#include "LogcatSink.h"
#include "engine/core/Log.h"

namespace {

struct Entry {
    int priority;
    std::string tag;
    std::string text;
};
std::vector<Entry> g_entries;

} // namespace

// liblog's call, as the phone has it, recording instead of writing.
extern "C" int __android_log_write(int priority, const char* tag, const char* text) {
    g_entries.push_back({priority, tag, text});
    return 1;
}

namespace {

using engine::Log;
using quorvane_android::kLogcatEntryBytes;

class LogcatSink : public ::testing::Test {
protected:
    void SetUp() override {
        g_entries.clear();
        log.setEchoToStderr(false);
        log.setSink(quorvane_android::logcatSink());
    }
    Log log;
};

TEST_F(LogcatSink, EachLineGoesAtItsLevelsPriorityUnderTheGamesTag) {
    log.info("started");
    log.warning("no font");
    log.error("save failed");
    ASSERT_EQ(g_entries.size(), 3u);
    const Entry expected[] = {
        {ANDROID_LOG_INFO, "Quorvane", "started"},
        {ANDROID_LOG_WARN, "Quorvane", "no font"},
        {ANDROID_LOG_ERROR, "Quorvane", "save failed"},
    };
    for (std::size_t i = 0; i < g_entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_entries[i].priority, expected[i].priority);
        EXPECT_EQ(g_entries[i].tag, expected[i].tag);
        EXPECT_EQ(g_entries[i].text, expected[i].text);
    }
}

TEST_F(LogcatSink, ALongLineIsCutBetweenCharactersIntoEntriesLogcatKeepsWhole) {
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    struct Case {
        const char* name;
        std::string line;
        std::size_t entries;
    };
    const Case cases[] = {
        {"exactly one entry", std::string(kLogcatEntryBytes, 'a'), 1},
        {"one byte more", std::string(kLogcatEntryBytes + 1, 'a'), 2},
        // The limit falls inside the second euro sign: the first entry ends before it.
        {"a character across the limit", std::string(kLogcatEntryBytes - 4, 'a') + euro + euro + "z", 2},
        {"many characters", [&] { std::string s; for (int i = 0; i < 3000; ++i) s += euro; return s; }(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_entries.clear();
        log.info(c.line);
        ASSERT_EQ(g_entries.size(), c.entries);
        std::string joined;
        for (const Entry& e : g_entries) {
            EXPECT_LE(e.text.size(), kLogcatEntryBytes);
            EXPECT_NE(static_cast<unsigned char>(e.text.front()) & 0xC0, 0x80) << "starts inside a character";
            EXPECT_EQ(e.priority, ANDROID_LOG_INFO);
            joined += e.text;
        }
        EXPECT_EQ(joined, c.line);
    }
    EXPECT_EQ(g_entries.front().text.size(), kLogcatEntryBytes - 1) << "3000 euro signs: 1333 to an entry";
}

} // namespace
