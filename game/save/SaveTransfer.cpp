/*
 * Carries out the steps of moving progress: making the export text, checking a file, naming a
 * backup and replacing what is stored. importSave() runs them in one go, in the order check,
 * backup name, replacement, and each step can also be called alone. The current progress is
 * written to the backup before the stores are changed, so a refused file or a failed backup leaves
 * them as they were. Failures come back as messages in the result structs.
 */
#include "game/save/SaveTransfer.h"

#include <cstdio>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Preferences.h"
#include "engine/core/WallClock.h"
#include "game/history/HistoryFile.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game {

namespace fs = std::filesystem;

namespace {

SaveContents contentsOf(const engine::PreferenceStore& prefs, const HistoryFile& history) {
    SaveContents c;
    c.prefs = prefs.values();
    c.history = history.history();
    return c;
}

} // namespace

std::string exportText(const engine::PreferenceStore& prefs, const HistoryFile& history) {
    return serialiseSave(contentsOf(prefs, history));
}

SaveCheck checkSave(const engine::BoundedFile& read, const std::string& name) {
    SaveCheck out;
    using R = engine::BoundedFile::Result;
    // A failed read never reaches the parser. TooLarge and NotRegular have their own kinds; the
    // other results are told as Unreadable, and only the message separates a file that cannot be
    // opened from one that cannot be read.
    if (read.result != R::Ok) {
        out.refusal = read.result == R::TooLarge ? SaveRefusal::TooLarge
                      : read.result == R::NotRegular ? SaveRefusal::NotASave
                                                     : SaveRefusal::Unreadable;
        out.message = name + (read.result == R::CannotOpen   ? " cannot be opened (" + read.why + ")"
                              : read.result == R::NotRegular ? " is refused: it is not a regular file"
                              : read.result == R::TooLarge   ? " is refused: it is larger than any save"
                                                             : " cannot be read (" + read.why + ")") +
                      "; your progress is unchanged";
        return out;
    }
    SaveParse parsed = parseSave(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
    if (!parsed.save) {
        using P = SaveParse::Refusal;
        // The parser knows fewer kinds than SaveRefusal, so whatever is neither NotASave nor Newer
        // is told as Damaged.
        out.refusal = parsed.refusal == P::NotASave ? SaveRefusal::NotASave
                      : parsed.refusal == P::Newer  ? SaveRefusal::Newer
                                                    : SaveRefusal::Damaged;
        out.message = name + " is refused: " + parsed.error + "; your progress is unchanged";
        return out;
    }
    out.save = std::move(parsed.save);
    return out;
}

fs::path freeBackupName(const fs::path& folder, const engine::DateTime& now) {
    const auto f = now.local();
    char stem[64];
    std::snprintf(stem, sizeof stem, "save-backup-%04d-%02d-%02d-%02d%02d%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    std::error_code ec;
    // The first try has no number and the second ends in "-2", so two backups within one second
    // get different names. The link itself is tested, not its target, so a dangling link also
    // counts as taken.
    for (int n = 1;; ++n) {
        const fs::path p = folder / (std::string(stem) + (n == 1 ? "" : "-" + std::to_string(n)) + kSaveFileSuffix);
        if (fs::symlink_status(p, ec).type() == fs::file_type::not_found) return p;
    }
}

TransferOutcome replaceProgress(engine::PreferenceStore& prefs, HistoryFile& history, const SaveContents& save,
                                const fs::path& backup, const std::string& name) {
    TransferOutcome out;
    // What the player has now is kept first: without that copy nothing is replaced.
    std::string error;
    if (!engine::writeFileAtomically(backup, exportText(prefs, history), error)) {
        out.message = "your progress could not be kept as " + backup.string() + " (" + error +
                      "), so nothing was imported";
        return out;
    }
    // Clearing first is what makes this a replacement and not a merge: a key the player has now
    // but the save lacks would otherwise survive the import.
    prefs.deleteAll();
    for (const auto& [key, value] : save.prefs) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            prefs.setInt(key, *i);
        else
            prefs.setString(key, std::get<std::string>(value));
    }
    const bool saved = prefs.save();
    // Runs even when saving the preferences failed, as its own statement; joined with && in one
    // expression, the history would then be left unreplaced.
    const bool historySaved = history.replace(save.history);
    // Set once the stores have been changed, also when saving failed. Callers read an empty backup
    // as "nothing was replaced", so the early return above must leave it empty.
    out.backup = backup;
    out.ok = saved && historySaved;
    out.message = out.ok ? "progress imported from " + name + "; the progress it replaced is kept as " +
                               backup.string()
                         : "the imported progress could not be saved completely; the progress before is kept as " +
                               backup.string();
    return out;
}

// The backup path stays empty on success too, as an export replaces nothing; here only ok tells
// the outcome.
TransferOutcome exportSave(const engine::PreferenceStore& prefs, const HistoryFile& history, const fs::path& file) {
    TransferOutcome out;
    std::string error;
    if (!engine::writeFileAtomically(file, exportText(prefs, history), error)) {
        out.message = "the progress could not be written: " + error;
        return out;
    }
    out.ok = true;
    out.message = "progress saved to " + file.string();
    return out;
}

TransferOutcome importSave(engine::PreferenceStore& prefs, HistoryFile& history, const fs::path& file,
                           const fs::path& backupFolder, const engine::DateTime& now) {
    const SaveCheck check = checkSave(engine::readBoundedFile(file, kMaxSaveFileBytes), file.string());
    // The check's message is passed on as it is, with ok false and no backup path, before a backup
    // name is even looked for.
    if (!check.save) return {false, check.message, {}};
    return replaceProgress(prefs, history, *check.save, freeBackupName(backupFolder, now), file.string());
}

} // namespace game
