// Moving the progress: the save file carries every preference and the whole history and reads
// back to the same values; a damaged, foreign or newer file is refused whole with the reason and
// changes nothing; an import keeps the progress it replaces as a backup and merges nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>

#include "../../ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "game/history/HistoryFile.h"
#include "game/save/SaveFile.h"
#include "game/replay/ReplayFile.h"
#include "game/save/SaveTransfer.h"

namespace {

using game::SaveContents;

// Every field is derived from i, so a round that comes back swapped or shifted differs from its
// neighbours. Thirds in seconds have no exact binary form, so writing too few digits would break
// the round trip. For i = 77: score 231, chain 232, money 77, car 3, not daily.
game::RoundRecord round(int i) {
    game::RoundRecord r;
    r.score = i * 3;
    r.chain = i * 3 + 1;
    r.money = i;
    r.seconds = 12.5 + i / 3.0;
    r.car = 1 + i % 5;
    r.date = "2027-01-02";
    r.daily = i % 2 == 0;
    return r;
}

// The preferences mix the cases a text format can lose: a negative number, strings holding colons
// and commas, and letters outside ASCII.
SaveContents sample() {
    SaveContents c;
    c.prefs = {{"money", 1234}, {"item3", 1}, {"selected_item", 3}, {"best_score", 41}, {"language", "Polish"},
               {"daily_bests", "2027-01-01:7,2027-01-02:9"}, {"negative", -5}, {"name", "Zażółć 車"}};
    for (int i = 0; i < 505; ++i) c.history.append(round(i)); // some folded into totals too
    return c;
}

TEST(SaveFile, EveryValueRoundTrips) {
    const SaveContents c = sample();
    const auto back = game::parseSave(game::serialiseSave(c));
    ASSERT_TRUE(back.save) << back.error;
    EXPECT_EQ(*back.save, c);
}

TEST(SaveFile, ADamagedForeignOrNewerFileIsRefusedWithTheReason) {
    const std::string good = game::serialiseSave(sample());
    // Index of the first byte after the header line: substr(body) is the payload alone, and
    // substr(0, body - 1) is the header without even its newline.
    const std::size_t body = good.find('\n') + 1;
    // A file whose check sum is right but whose contents are wrong, as another program could write.
    auto withBody = [](const std::string& payload, int version = 1) {
        // The sum covers the payload only, not the header, so a case can change the version and
        // still have a matching sum.
        const std::uint32_t crc = game::replayCheckSum(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));
        // The longest header takes 36 bytes with its terminator: 14 for the name and space, up to
        // 11 for the version, a space, 8 hex digits and the newline.
        char header[64];
        std::snprintf(header, sizeof header, "QUORVANE-SAVE %d %08x\n", version, crc);
        return header + payload;
    };
    std::string flipped = good;
    // One bit inside the payload; the header stays intact, so the refusal must come from the check
    // sum and not from the first line.
    flipped[body + 40] ^= 0x01;
    // Each case breaks one thing and names a fragment of the reason expected for it, so a file
    // refused for some other cause still fails the test.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a saved game"},
        {"another file", "{\"prefs\":{}}", "not a saved game"},
        {"a flipped bit", flipped, "check sum"},
        {"cut short", good.substr(0, good.size() - 30), "check sum"},
        {"no body", good.substr(0, body - 1), "cut short"},
        {"a newer version", withBody(good.substr(body), 2), "newer version"},
        {"a damaged first line", "QUORVANE-SAVE one two\n{}", "first line"},
        {"no JSON", withBody("not json"), "cannot be read"},
        {"a value of no kind", withBody(R"({"prefs":{"money":1.5},"history":{}})"), "\"money\""},
        {"a damaged round", withBody(R"({"prefs":{},"history":{"rounds":[{"score":-1}]}})"), "rounds of its history"},
        {"a history of a newer version", withBody(R"({"prefs":{},"history":{"version":7}})"), "newer version"},
    };
    for (const auto& c : cases) {
        const auto p = game::parseSave(c.bytes);
        EXPECT_FALSE(p.save) << c.what;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.what << ": " << p.error;
    }
}

class SaveTransferTest : public ::testing::Test {
protected:
    SaveTransferTest() { log.setEchoToStderr(false); }
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an
    // empty string.
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    ScratchDir dir{"save_transfer"};
    engine::Log log;
    engine::SystemTimeZone zone;
    // Members are initialised in declaration order, so zone must stay above clock, whose starting
    // time is parsed with it.
    engine::ManualClock clock{*engine::DateTime::parseLocal("2027-01-02T10:20:30", zone)};
};

TEST_F(SaveTransferTest, ExportThenImportElsewhereRoundTripsAndKeepsWhatItReplaced) {
    // Two folders stand for two installs, each with its own history file.
    std::filesystem::create_directories(dir.path() / "a");
    std::filesystem::create_directories(dir.path() / "b");
    const SaveContents c = sample();
    engine::MemoryPreferences from;
    for (const auto& [k, v] : c.prefs) std::holds_alternative<int>(v) ? from.setInt(k, std::get<int>(v)) : from.setString(k, std::get<std::string>(v));
    game::HistoryFile fromHistory(dir.path() / "a" / "history.json", log);
    fromHistory.replace(c.history);
    const auto file = dir.path() / "progress.quorvane-save";
    ASSERT_TRUE(game::exportSave(from, fromHistory, file).ok);

    // The other install has progress of its own: it is kept, then replaced whole.
    engine::MemoryPreferences to;
    to.setInt("money", 3);
    to.setInt("only_here", 1);
    game::HistoryFile toHistory(dir.path() / "b" / "history.json", log);
    toHistory.record(round(77));
    // Taken before the import, which overwrites both to and toHistory; the backup must match these
    // bytes exactly.
    const std::string before = game::serialiseSave(SaveContents{to.values(), toHistory.history()});
    const auto done = game::importSave(to, toHistory, file, dir.path() / "b", clock.now());
    ASSERT_TRUE(done.ok) << done.message;
    EXPECT_EQ(done.backup.filename(), "save-backup-2027-01-02-102030.quorvane-save");
    EXPECT_EQ(read(done.backup), before);
    EXPECT_EQ(to.values(), from.values()); // "only_here" is gone: nothing merged
    EXPECT_EQ(toHistory.history(), c.history);
    // A second HistoryFile opened on the same path shows that the imported history reached the
    // disk and not only the object in memory.
    EXPECT_EQ(game::HistoryFile(dir.path() / "b" / "history.json", log).history(), c.history);
    // A second import the same second keeps another backup beside the first.
    const auto again = game::importSave(to, toHistory, file, dir.path() / "b", clock.now());
    ASSERT_TRUE(again.ok);
    // The clock has not moved, so the plain name is already taken and the suffix -2 keeps the
    // first backup from being overwritten.
    EXPECT_EQ(again.backup.filename(), "save-backup-2027-01-02-102030-2.quorvane-save");
}

TEST_F(SaveTransferTest, ARefusedFileChangesNothing) {
    engine::MemoryPreferences prefs;
    prefs.setInt("money", 55);
    game::HistoryFile history(dir.path() / "history.json", log);
    history.record(round(2));
    const auto file = dir.path() / "bad.quorvane-save";
    std::string bytes = game::serialiseSave(sample());
    // The tenth byte from the end lies in the payload, so the header still reads well and the
    // check sum is what fails.
    bytes[bytes.size() - 10] ^= 0x20;
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // importSave reads them.
    std::ofstream(file, std::ios::binary) << bytes;
    // Files that are no save at all: refused at once, not read until the memory runs out.
    const auto folder = dir.path() / "a-folder";
    std::filesystem::create_directories(folder);
    const auto fifo = dir.path() / "a-pipe";
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here,
    // so an import that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero never reaches an end, so reading until end of file would not finish. The progress
    // is checked after each file, so the failure output names the one that changed it.
    for (const auto& f : {file, dir.path() / "missing.quorvane-save", folder, fifo, std::filesystem::path("/dev/zero")}) {
        const auto done = game::importSave(prefs, history, f, dir.path(), clock.now());
        EXPECT_FALSE(done.ok);
        EXPECT_NE(done.message.find(f.filename().string()), std::string::npos) << done.message;
        EXPECT_EQ(prefs.getInt("money", 0), 55);
        EXPECT_EQ(history.history().rounds().size(), 1u);
        EXPECT_TRUE(done.backup.empty());
    }
    // The loop only asks that the message names the file; this also pins the reason given for the
    // damaged one.
    EXPECT_NE(game::importSave(prefs, history, file, dir.path(), clock.now()).message.find("check sum"), std::string::npos);
    // dir.path() was the backup folder for every import above, so one scan at the end covers them
    // all.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("save-backup"), std::string::npos) << "no backup for a refused file";
}

} // namespace
