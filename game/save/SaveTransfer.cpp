#include "game/save/SaveTransfer.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Preferences.h"
#include "engine/core/WallClock.h"
#include "game/history/HistoryFile.h"
#include "game/save/SaveFile.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// Far above what 500 rounds and every preference take (tens of KiB): only a file that is no save.
constexpr std::size_t kMaxSaveFileBytes = 16u << 20;

SaveContents contentsOf(const engine::PreferenceStore& prefs, const HistoryFile& history) {
    SaveContents c;
    c.prefs = prefs.values();
    c.history = history.history();
    return c;
}

bool write(const fs::path& file, const SaveContents& c, std::string& error) {
    return engine::writeFileAtomically(file, serialiseSave(c), error);
}

fs::path freeBackupName(const fs::path& folder, const engine::DateTime& now) {
    const auto f = now.local();
    char stem[64];
    std::snprintf(stem, sizeof stem, "save-backup-%04d-%02d-%02d-%02d%02d%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    std::error_code ec;
    for (int n = 1;; ++n) {
        const fs::path p = folder / (std::string(stem) + (n == 1 ? "" : "-" + std::to_string(n)) + ".quorvane-save");
        if (fs::symlink_status(p, ec).type() == fs::file_type::not_found) return p;
    }
}

} // namespace

TransferOutcome exportSave(const engine::PreferenceStore& prefs, const HistoryFile& history, const fs::path& file) {
    TransferOutcome out;
    std::string error;
    if (!write(file, contentsOf(prefs, history), error)) {
        out.message = "the progress could not be written: " + error;
        return out;
    }
    out.ok = true;
    out.message = "progress saved to " + file.string();
    return out;
}

TransferOutcome importSave(engine::PreferenceStore& prefs, HistoryFile& history, const fs::path& file,
                           const fs::path& backupFolder, const engine::DateTime& now) {
    TransferOutcome out;
    using R = engine::BoundedFile::Result;
    const engine::BoundedFile read = engine::readBoundedFile(file, kMaxSaveFileBytes);
    if (read.result != R::Ok) {
        out.message = file.string() + (read.result == R::CannotOpen   ? " cannot be opened (" + read.why + ")"
                                       : read.result == R::NotRegular ? " is refused: it is not a regular file"
                                       : read.result == R::TooLarge   ? " is refused: it is larger than any save"
                                                                      : " cannot be read (" + read.why + ")") +
                      "; your progress is unchanged";
        return out;
    }
    const std::string bytes(read.bytes.begin(), read.bytes.end());
    SaveParse parsed = parseSave(bytes);
    if (!parsed.save) {
        out.message = file.string() + " is refused: " + parsed.error + "; your progress is unchanged";
        return out;
    }
    // What the player has now is kept first: without that copy nothing is replaced.
    const fs::path backup = freeBackupName(backupFolder, now);
    std::string error;
    if (!write(backup, contentsOf(prefs, history), error)) {
        out.message = "your progress could not be kept as " + backup.string() + " (" + error +
                      "), so nothing was imported";
        return out;
    }
    prefs.deleteAll();
    for (const auto& [key, value] : parsed.save->prefs) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            prefs.setInt(key, *i);
        else
            prefs.setString(key, std::get<std::string>(value));
    }
    const bool saved = prefs.save();
    const bool historySaved = history.replace(parsed.save->history);
    out.backup = backup;
    out.ok = saved && historySaved;
    out.message = out.ok ? "progress imported from " + file.string() + "; the progress it replaced is kept as " +
                               backup.string()
                         : "the imported progress could not be saved completely; the progress before is kept as " +
                               backup.string();
    return out;
}

} // namespace game
