#pragma once
// Moving the progress between installs: export writes the whole progress (preferences and round
// history) as one save file; import reads one, and only when it can be read whole does it keep
// the current progress as a backup save file in the data folder and then replace everything with
// what the file holds (nothing is merged). A refused file changes nothing.
#include <filesystem>
#include <string>

namespace engine {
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

TransferOutcome exportSave(const engine::PreferenceStore& prefs, const HistoryFile& history,
                           const std::filesystem::path& file);
// The backup goes to `backupFolder` as "save-backup-YYYY-MM-DD-HHMMSS.quorvane-save" (local time
// `now`), never over an earlier one.
TransferOutcome importSave(engine::PreferenceStore& prefs, HistoryFile& history, const std::filesystem::path& file,
                           const std::filesystem::path& backupFolder, const engine::DateTime& now);

} // namespace game
