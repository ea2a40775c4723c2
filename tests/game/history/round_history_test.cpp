// The round history: the last 500 rounds kept, older ones folded into totals that lose nothing;
// a damaged entry of the file loses only itself, a damaged file is kept aside and the backup read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "../../ScratchDir.h"
#include "engine/core/Log.h"
#include "game/history/HistoryFile.h"
#include "game/history/RoundHistory.h"

namespace {

using game::HistoryFile;
using game::RoundHistory;
using game::RoundRecord;
using Json = nlohmann::ordered_json;

// Checks that a round history keeps its newest rounds and its sums through folding, writing and
// damage. A helper makes each record from its number alone, so a test can name what should survive
// by building it again instead of storing it. The first tests work on text in memory: they append
// rounds, spoil the JSON and parse it. The later ones go through HistoryFile in a scratch folder,
// where the order of saves decides what the backup holds.
RoundRecord round(int i) {
    RoundRecord r;
    r.score = (i * 7) % 31;
    r.chain = r.score + i % 3;
    r.money = i % 11;
    // The score repeats every 31 rounds, but seconds grows with i, so no two rounds have the same
    // fields and a record kept in the wrong place shows up.
    r.seconds = 10.25 + i;
    r.car = 1 + i % 4;
    r.date = i % 2 ? "2026-12-31" : "2027-01-01";
    r.daily = i % 5 == 0;
    return r;
}

TEST(RoundHistory, FoldsEverythingPast500IntoTotalsThatLoseNothing) {
    RoundHistory h;
    game::HistoryTotals all;
    // 523 is 23 past the limit, so rounds 0 to 22 are folded and 23 to 522 stay. The same records
    // go into a plain running total that the history's own must equal.
    for (int i = 0; i < 523; ++i) {
        h.append(round(i));
        all.add(round(i));
    }
    ASSERT_EQ(h.rounds().size(), RoundHistory::kKept);
    EXPECT_EQ(h.rounds().front(), round(23)); // the oldest kept
    EXPECT_EQ(h.rounds().back(), round(522));
    EXPECT_EQ(h.folded().rounds, 23);
    EXPECT_EQ(h.count(), 523);
    EXPECT_EQ(h.totals(), all);
    // Oldest first: 520 * 7 % 31 is 13, then come 20 and 27.
    EXPECT_EQ(h.lastScores(3), (std::vector<int>{round(520).score, round(521).score, round(522).score}));
    // Asking for more than is kept gives the 500 kept scores; the 23 folded rounds no longer have
    // scores of their own.
    EXPECT_EQ(h.lastScores(600).size(), 500u);

    // Written and read again, to the bit.
    const auto back = RoundHistory::parse(h.text());
    ASSERT_TRUE(back.history) << back.error;
    EXPECT_EQ(back.dropped, 0);
    EXPECT_EQ(*back.history, h);
}

TEST(RoundHistory, ADamagedEntryLosesOnlyItself) {
    RoundHistory h;
    // The middle round is the one spoilt, so finding rounds 0 and 2 afterwards shows that parsing
    // goes on past the damage.
    for (int i = 0; i < 3; ++i) h.append(round(i));
    const Json good = Json::parse(h.text());
    const struct {
        const char* what;
        const char* key; // the field spoilt in the middle round (none: the round replaced)
        Json value;
    } cases[] = {
        {"not an object", nullptr, Json(4)},
        {"a negative score", "score", Json(-1)},
        {"a score as text", "score", Json("12")},
        {"a fractional chain", "chain", Json(2.5)},
        {"car 0", "car", Json(0)},
        {"a date that is none", "date", Json("2027-02-30")},
        {"daily as a number", "daily", Json(1)},
        {"seconds below 0", "seconds", Json(-3)},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, or the damage would add up and dropped would not stay at 1.
        Json spoilt = good;
        if (c.key)
            spoilt["rounds"][1][c.key] = c.value;
        else
            spoilt["rounds"][1] = c.value;
        const auto p = RoundHistory::parse(spoilt.dump());
        ASSERT_TRUE(p.history) << c.what;
        EXPECT_EQ(p.dropped, 1) << c.what;
        ASSERT_EQ(p.history->rounds().size(), 2u) << c.what;
        EXPECT_EQ(p.history->rounds()[0], round(0)) << c.what;
        EXPECT_EQ(p.history->rounds()[1], round(2)) << c.what;
    }
    // A missing field, and a damaged car tally among the folded totals.
    Json spoilt = good;
    spoilt["rounds"][0].erase("money");
    spoilt["folded"]["cars"] = Json{{"2", {{"rounds", 4}, {"best", 9}}}, {"x", {{"rounds", 1}, {"best", 1}}},
                                    {"3", {{"rounds", -1}, {"best", 1}}}};
    const auto p = RoundHistory::parse(spoilt.dump());
    ASSERT_TRUE(p.history);
    // One for the round without money, one for the tally under "x", which is no car number, and
    // one for car 3 with its -1 rounds. Car 2's tally stays.
    EXPECT_EQ(p.dropped, 3);
    EXPECT_EQ(p.history->rounds().size(), 2u);
    EXPECT_EQ(p.history->folded().cars, (std::map<int, game::CarTally>{{2, {4, 9}}}));
}

TEST(RoundHistory, RefusesOnlyWhatIsNoHistoryAtAll) {
    for (const char* text : {"", "[]", "{\"version\": 1, \"rounds\": [", "not json"}) {
        const auto p = RoundHistory::parse(text);
        EXPECT_FALSE(p.history) << text;
        EXPECT_NE(p.error.find("not a history file"), std::string::npos) << text;
    }
    // Sound JSON with a higher version is refused too, but with its own message, so it is not
    // mistaken for damage.
    const auto newer = RoundHistory::parse(R"({"version": 2, "rounds": []})");
    EXPECT_FALSE(newer.history);
    EXPECT_NE(newer.error.find("newer version"), std::string::npos);
    EXPECT_TRUE(RoundHistory::parse("{}").history); // nothing in it, nothing lost
}

class HistoryFileTest : public ::testing::Test {
protected:
    HistoryFileTest() { log.setEchoToStderr(false); }
    std::filesystem::path file() const { return dir.path() / HistoryFile::kFileName; }
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Three rounds saved, then the first one's score spoilt by hand; the file's text.
    std::string threeRoundsTheFirstDamaged() {
        {
            // The block ends this HistoryFile before its file is rewritten below.
            HistoryFile h(file(), log);
            for (int i = 0; i < 3; ++i) h.record(round(i));
        }
        Json j = Json::parse(read(file()));
        j["rounds"][0]["score"] = "lots";
        const std::string damaged = j.dump();
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before a test opens the file.
        std::ofstream(file()) << damaged;
        return damaged;
    }
    ScratchDir dir{"history_file"};
    engine::Log log;
};

TEST_F(HistoryFileTest, RoundsAreKeptAcrossRunsWithABackup) {
    {
        HistoryFile h(file(), log);
        EXPECT_EQ(h.problem(), HistoryFile::Problem::None);
        EXPECT_TRUE(h.record(round(1)));
        EXPECT_TRUE(h.record(round(2)));
    }
    HistoryFile again(file(), log);
    EXPECT_EQ(again.history().rounds().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "history.json.bak"));
}

TEST_F(HistoryFileTest, ADamagedEntryIsLeftOutAndTheFileAsItWasKept) {
    const std::string damaged = threeRoundsTheFirstDamaged();

    HistoryFile h(file(), log);
    EXPECT_EQ(h.problem(), HistoryFile::Problem::SetAside); // the save notice tells the player
    EXPECT_EQ(h.history().rounds().size(), 2u);
    EXPECT_EQ(read(dir.path() / "history.json.corrupt-1"), damaged);
    EXPECT_TRUE(h.savingEnabled());
    // Two rounds survived the damage, so this makes three. The second HistoryFile below reads them
    // while h still exists, so record must have written the file by the time it returns.
    h.record(round(9));
    EXPECT_EQ(HistoryFile(file(), log).history().rounds().size(), 3u);
}

TEST_F(HistoryFileTest, AnUnreadableFileIsSetAsideAndTheBackupRead) {
    {
        HistoryFile h(file(), log);
        h.record(round(1));
        h.record(round(2)); // the backup now holds round 1
    }
    std::ofstream(file()) << "{ garbage";
    HistoryFile h(file(), log);
    EXPECT_EQ(h.problem(), HistoryFile::Problem::SetAside);
    EXPECT_EQ(read(dir.path() / "history.json.corrupt-1"), "{ garbage");
    ASSERT_EQ(h.history().rounds().size(), 1u);
    // The backup is one save behind: round 2 was only in the spoilt file and is lost.
    EXPECT_EQ(h.history().rounds()[0], round(1));
}

// A second game on a folder another game owns: it shows the owner's rounds and writes nothing,
// not even the copy of a damaged entry.
TEST_F(HistoryFileTest, AGameThatDoesNotOwnTheFolderReadsTheHistoryAndChangesNothing) {
    const std::string damaged = threeRoundsTheFirstDamaged();
    // Taken before the reader opens the folder, so the comparison below would show any rewrite of
    // the backup.
    const std::string backup = read(dir.path() / "history.json.bak");

    HistoryFile reader(file(), log, HistoryFile::Access::Reader);
    EXPECT_EQ(reader.history().rounds().size(), 2u);
    EXPECT_FALSE(reader.savingEnabled());
    EXPECT_FALSE(reader.record(round(9)));
    EXPECT_EQ(read(file()), damaged);
    EXPECT_EQ(read(dir.path() / "history.json.bak"), backup);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "history.json.corrupt-1"));
}

} // namespace
