#pragma once
// Moving the progress between installs: export writes the whole progress (preferences and round
// history) as one save file; import reads one, and only when it can be read whole does it keep
// the current progress as a backup save file in the data folder and then replace everything with
// what the file holds (nothing is merged). A refused file changes nothing.
//
// The command line does both in one call (exportSave, importSave); the settings screen asks the
// player in between, so the same steps are also here one by one: the text to export, the check
// of the bytes picked, the backup's name, and the replacing.
#include <filesystem>
#include <optional>
#include <string>

#include "game/save/SaveFile.h"

namespace engine {
struct BoundedFile;
class DateTime;
class PreferenceStore;
}

namespace game {

class HistoryFile;

struct TransferOutcome {
    bool ok = false;
    std::string message;          // what happened, or why the file was refused
    std::filesystem::path backup; // import: where the progress it replaced was kept
};

// Why a picked file is refused, in the kinds the player is told.
enum class SaveRefusal { None, NotASave, Damaged, Newer, TooLarge, Unreadable };

// A file from outside, checked whole: its contents, or why it is refused.
struct SaveCheck {
    std::optional<SaveContents> save;
    SaveRefusal refusal = SaveRefusal::None;
    std::string message; // "<name> is refused: ...; your progress is unchanged"
};

// Far above what 500 rounds and every preference take (tens of KiB): only a file that is no save.
inline constexpr std::size_t kMaxSaveFileBytes = 16u << 20;

// The save file's text for the progress as it is now.
std::string exportText(const engine::PreferenceStore& prefs, const HistoryFile& history);
// The one check of an imported file's bytes (read with kMaxSaveFileBytes); `name` is how the
// messages name the file.
SaveCheck checkSave(const engine::BoundedFile& read, const std::string& name);
// "save-backup-YYYY-MM-DD-HHMMSS.quorvane-save" (local time `now`) in `folder`, numbered after
// the time when that name is taken, so that an earlier backup is never overwritten.
std::filesystem::path freeBackupName(const std::filesystem::path& folder, const engine::DateTime& now);
// Keeps the current progress as `backup`, then replaces it with `save`; without the backup
// nothing is replaced.
TransferOutcome replaceProgress(engine::PreferenceStore& prefs, HistoryFile& history, const SaveContents& save,
                                const std::filesystem::path& backup, const std::string& name);

TransferOutcome exportSave(const engine::PreferenceStore& prefs, const HistoryFile& history,
                           const std::filesystem::path& file);
// Reads `file` (bounded), checks it and replaces the progress, the backup going to
// `backupFolder` (freeBackupName).
TransferOutcome importSave(engine::PreferenceStore& prefs, HistoryFile& history, const std::filesystem::path& file,
                           const std::filesystem::path& backupFolder, const engine::DateTime& now);

} // namespace game
