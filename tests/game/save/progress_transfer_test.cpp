// Moving the progress from the settings screen on the real game scene, headless, through the
// folder backend: an export then an import round-trips every value into the running game; a
// refused file shows its reason and changes nothing; the picker lists only that folder's saves.
#include <fstream>
#include <iterator>
#include <string>

#include "ScratchDir.h"
#include "engine/core/SaveExchange.h"
#include "engine/core/WallClock.h"
#include "game/GameFixture.h"
#include "game/history/History.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/presentation/MyLocale.h"
#include "game/save/ProgressTransfer.h"
#include "game/save/SaveTransfer.h"

using namespace gametest;
namespace fs = std::filesystem;
using Setting = game::AccessibilitySettings::Setting;

namespace {

// Binary mode keeps line ends as they are, since the backup is compared byte for byte with the
// exported text. A file that cannot be opened gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only the score, and the chain halved from it, differ between records, so histories of different
// lengths or scores compare unequal. A score of 11 gives a chain of 5.
game::RoundRecord round(int score) {
    game::RoundRecord r;
    r.score = score;
    r.chain = score / 2;
    r.money = 3;
    r.seconds = 20.5;
    r.car = 2;
    r.date = "2027-01-01";
    return r;
}

// Drives the real settings screen by taps, with the game's own data and the player's documents in
// two separate folders of one scratch directory. Files for import are placed in the documents
// folder, while backups are looked for beside the game's data.
class ProgressTransferScreen : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        fs::create_directories(data.path() / "data");
        w = makeGameSceneWorld(11, data.path() / "data");
        w->setSaveExchange(std::make_unique<engine::FolderSaveExchange>(documents(), game::kSaveFileSuffix));
        // The clock is set by hand because export and backup names carry the time: 10:20:30
        // becomes "102030" in the names the tests expect.
        w->setClock(std::make_unique<engine::ManualClock>(
            *engine::DateTime::parseLocal("2027-01-02T10:20:30", zone), std::make_shared<engine::SystemTimeZone>()));
        frames(*w, 90); // the first launch's consent question comes up
        // The question is answered here, so that each test begins with it out of the way.
        tapUi(*w, "btn_consent_personalised");
    }

    fs::path documents() const { return data.path() / "documents"; }
    // Looked up on each call rather than kept, because setProgress loads the scene again.
    game::GameCore& core() { return *game::GameCore::instance.get(); }
    game::ProgressTransfer& transfer() { return *w->find("Canvas")->getComponent<game::ProgressTransfer>(); }
    // False both for an object that does not exist and for one hidden by an inactive parent.
    bool shown(const char* name) {
        auto* o = w->find(name);
        return o && o->activeInHierarchy();
    }
    std::string textOf(const char* name) {
        auto* o = w->find(name);
        auto* t = o ? o->getComponent<engine::UiText>() : nullptr;
        // A button carries its label on a child, so when the object has no text of its own the
        // first direct child with one is used. Nothing found gives an empty string.
        if (!t && o)
            for (auto* c : o->children())
                if ((t = c->getComponent<engine::UiText>())) break;
        return t ? t->text() : std::string();
    }

    // Progress of a kind every value of which shows somewhere in the game, then the scene loaded
    // again as at a start.
    void setProgress(int money, int best, bool leftHanded, int rounds) {
        // Preferences and history are both written before the scene is loaded, since the running
        // game takes its values from them at its start. Without the reload, core() would still
        // hold the old money.
        auto& prefs = w->prefs();
        prefs.setInt("money", money);
        prefs.setInt("best_score", best);
        prefs.setInt("item4", 1);
        prefs.setInt(game::AccessibilitySettings::key(Setting::LeftHanded), leftHanded ? 1 : 0);
        prefs.save();
        game::RoundHistory history;
        // Scores count up from 10, so 12 rounds score 10 to 21.
        for (int i = 0; i < rounds; ++i) history.append(round(10 + i));
        game::History::of(*w).replace(history);
        w->loadScene(w->activeSceneName());
        frames(*w, 3);
    }
    void exportFromSettings() {
        tapUi(*w, "btn_settings");
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and its later checks fail as well.
        ASSERT_TRUE(shown("btn_export_progress"));
        tapUi(*w, "btn_export_progress");
        frames(*w, 1);
    }
    // Opens the picker (and the settings first when they are closed) and picks its row `row`.
    void importRow(const char* row) {
        // Settings may still be open from an earlier import in the same test, and then the button
        // that opens them is not tapped again.
        if (!shown("btn_import_progress")) tapUi(*w, "btn_settings");
        tapUi(*w, "btn_import_progress");
        ASSERT_TRUE(shown("pnl_import"));
        tapUi(*w, row);
        frames(*w, 1);
    }
    // The directory is listed in no particular order, so a caller can rely on the count, or on the
    // entry when there is just one.
    std::vector<fs::path> backups() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(data.path() / "data"))
            if (e.path().filename().string().starts_with("save-backup-")) found.push_back(e.path());
        return found;
    }

    // Declared before the world, as is the time zone, so that both outlive it: members are
    // destroyed in reverse order.
    ScratchDir data{"progress_transfer_screen"};
    engine::SystemTimeZone zone;
    std::unique_ptr<engine::World> w;
};

TEST_F(ProgressTransferScreen, ExportThenImportRoundTripsEveryValueIntoTheRunningGame) {
    setProgress(4321, 77, true, 12);
    // The expected contents are noted now, because the progress is overwritten before the import
    // brings it back.
    const auto exported = game::SaveContents{w->prefs().values(), game::History::of(*w).history()};
    exportFromSettings();
    const fs::path file = documents() / "quorvane-progress-2027-01-02-102030.quorvane-save";
    ASSERT_TRUE(fs::exists(file));
    // The notice says where the file went.
    EXPECT_NE(transfer().noticeText().find(file.string()), std::string::npos) << transfer().noticeText();
    tapUi(*w, "btn_settings_back");

    // Other progress meanwhile: all of it is replaced, and kept as the backup.
    setProgress(5, 1, false, 2);
    // A key the exported file does not have. An import that merged instead of replacing would
    // leave it behind.
    w->prefs().setInt("only_here", 9);
    w->prefs().save();
    // Taken after the last change to the progress, since the backup must match this text exactly.
    const std::string before = game::exportText(w->prefs(), game::History::of(*w));
    importRow("btn_import_file_0");
    // The confirmation names what is replaced by what, and the backup it keeps; nothing changed yet.
    ASSERT_TRUE(shown("pnl_import_confirm"));
    const std::string asked = textOf("t_import_confirm");
    // Label and number are joined by a no-break space, so a plain space here would not match. The
    // 5 and 2 are the current progress; 4321, 77 and 12 come from the file.
    for (const char* part : {"money\u00a05", "rounds\u00a02", "money\u00a04321", "best\u00a077", "rounds\u00a012",
                             "save-backup-2027-01-02-102030.quorvane-save", "quorvane-progress-2027-01-02-102030"})
        EXPECT_NE(asked.find(part), std::string::npos) << part << " in " << asked;
    // Picking a file only asks: the running game keeps its money and no backup is written until
    // the confirmation is tapped.
    EXPECT_EQ(core().money, 5);
    EXPECT_TRUE(backups().empty());

    tapUi(*w, "btn_import_confirm");
    frames(*w, 3);
    // The running game shows the imported progress: money, best, the car, the setting, the history.
    EXPECT_EQ(core().money, 4321);
    EXPECT_EQ(core().best_score, 77);
    EXPECT_TRUE(game::AccessibilitySettings::of(*w).get(Setting::LeftHanded));
    EXPECT_EQ(w->prefs().getInt("item4", 0), 1);
    EXPECT_FALSE(w->prefs().hasKey("only_here")); // replaced, never merged
    EXPECT_EQ(game::History::of(*w).history(), exported.history);
    EXPECT_EQ(w->prefs().values(), exported.prefs);
    EXPECT_TRUE(shown("pnl_start"));
    // The banner names the backup, which holds the progress from before.
    ASSERT_EQ(backups().size(), 1u);
    EXPECT_EQ(backups()[0].filename(), "save-backup-2027-01-02-102030.quorvane-save");
    // The backup has the same format as an export, so it can be compared with the text taken
    // before the import.
    EXPECT_EQ(readAll(backups()[0]), before);
    EXPECT_NE(transfer().noticeText().find(backups()[0].string()), std::string::npos) << transfer().noticeText();
    // It goes away by itself.
    frames(*w, 80 * 9);
    EXPECT_EQ(transfer().noticeText(), "");
}

TEST_F(ProgressTransferScreen, ARefusedFileShowsWhyAndChangesNothing) {
    setProgress(300, 20, false, 3);
    std::string good = game::exportText(w->prefs(), game::History::of(*w));
    std::string damaged = good;
    // Flips one bit near the end and keeps the length, so the damage can be noticed only from the
    // contents.
    damaged[damaged.size() - 5] ^= 0x20;
    std::string newer = good;
    // Changes the first " 1 " in the text, which has to be the format version for the expected
    // reason to appear. If the text had none, find would return npos and replace would throw.
    newer.replace(newer.find(" 1 "), 3, " 9 ");
    struct Case { const char* file; std::string bytes; const char* reason; };
    const Case cases[] = {
        {"damaged.quorvane-save", damaged, "this file is damaged"},
        {"newer.quorvane-save", newer, "this file is from a newer version of the game"},
        {"other.quorvane-save", "a shopping list\n", "this file is not a save"},
        {"huge.quorvane-save", std::string(game::kMaxSaveFileBytes + 1, 'x'), "this file is too large to be a save"},
    };
    const auto before = w->prefs().values();
    const auto history = game::History::of(*w).history();
    fs::create_directories(documents());
    for (const Case& c : cases) {
        // The folder is emptied for each case, so that row 0 can only be this case's file.
        fs::remove_all(documents());
        fs::create_directories(documents());
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the picker reads the folder.
        std::ofstream(documents() / c.file, std::ios::binary) << c.bytes;
        importRow("btn_import_file_0");
        // A bad file is refused as soon as it is picked: the picker closes and the confirmation
        // never comes up.
        EXPECT_FALSE(shown("pnl_import_confirm")) << c.file;
        EXPECT_FALSE(shown("pnl_import")) << c.file;
        const std::string notice = transfer().noticeText();
        EXPECT_NE(notice.find(c.reason), std::string::npos)
            << c.file << ": " << notice;
        EXPECT_NE(notice.find("your progress is unchanged"), std::string::npos) << notice;
        EXPECT_EQ(w->prefs().values(), before) << c.file;
        EXPECT_EQ(game::History::of(*w).history(), history) << c.file;
        EXPECT_EQ(core().money, 300);
        EXPECT_TRUE(backups().empty()) << c.file;
        tapUi(*w, "btn_settings_back");
    }
}

TEST_F(ProgressTransferScreen, ThePickerListsOnlyThatFoldersSavesAndCancellingKeepsEverything) {
    setProgress(300, 20, false, 3);
    const std::string save = game::exportText(w->prefs(), game::History::of(*w));
    fs::create_directories(documents() / "inner");
    for (const char* name : {"a.quorvane-save", "b.quorvane-save"}) std::ofstream(documents() / name) << save;
    // Dated an hour back because two files written one after the other could get the same time. It
    // also makes the expected order the reverse of the alphabetical one.
    fs::last_write_time(documents() / "a.quorvane-save", fs::file_time_type::clock::now() - std::chrono::hours(1));
    // This file and the next two hold a valid save, so only their name or place can keep them off
    // the list: a wrong suffix, a subfolder and the parent folder.
    std::ofstream(documents() / "notes.txt") << save;
    std::ofstream(documents() / "inner" / "c.quorvane-save") << save;
    std::ofstream(data.path() / "outside.quorvane-save") << save;

    tapUi(*w, "btn_settings");
    tapUi(*w, "btn_import_progress");
    ASSERT_TRUE(shown("pnl_import"));
    EXPECT_EQ(textOf("btn_import_file_0"), "b"); // newest first
    EXPECT_EQ(textOf("btn_import_file_1"), "a");
    // The picker has a fixed number of rows, kListed, and those beyond the two files must be
    // hidden.
    for (int i = 2; i < static_cast<int>(game::ProgressTransfer::kListed); ++i)
        EXPECT_FALSE(shown(("btn_import_file_" + std::to_string(i)).c_str())) << i;
    EXPECT_FALSE(shown("t_import_empty"));
    // Its back button closes it.
    tapUi(*w, "btn_import_back");
    EXPECT_FALSE(shown("pnl_import"));

    // Cancelling the confirmation replaces nothing and keeps no backup.
    w->prefs().setInt("money", 301);
    importRow("btn_import_file_0");
    ASSERT_TRUE(shown("pnl_import_confirm"));
    tapUi(*w, "btn_import_cancel");
    EXPECT_FALSE(shown("pnl_import_confirm"));
    EXPECT_EQ(w->prefs().getInt("money", 0), 301);
    EXPECT_TRUE(backups().empty());

    // An empty folder says so, naming it.
    fs::remove_all(documents());
    tapUi(*w, "btn_import_progress");
    EXPECT_FALSE(shown("btn_import_file_0"));
    EXPECT_TRUE(shown("t_import_empty"));
    EXPECT_NE(textOf("t_import_empty").find(documents().string()), std::string::npos) << textOf("t_import_empty");
}

TEST(ProgressTransferPhrases, EveryPhraseIsInEveryTable) {
    engine::Log log;
    log.setEchoToStderr(false);
    for (const char* language : {"Polish", "German", "Russian", "ChineseSimplified", "Korean", "Japanese", "Spanish",
                                 "French", "Italian"}) {
        const auto* table = game::MyLocale::TableFor(language, log);
        // An ASSERT, because the loop below dereferences the table.
        ASSERT_NE(table, nullptr) << language;
        // The phrase itself is the lookup key, so rewording one without changing the tables makes
        // the lookup return null, and the message names the language and the phrase.
        for (const char* phrase : game::ProgressTransfer::phrases())
            EXPECT_NE(table->lookup(phrase), nullptr) << language << " has no \"" << phrase << "\"";
    }
}

} // namespace
