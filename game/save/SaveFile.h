#pragma once
// The player's whole progress as one file, to move it to another install: every preference
// (money, the cars, the settings, the best score, the daily bests, ...) and the round history.
//
// The file: a first line "QUORVANE-SAVE <version> <crc32>" (the CRC-32 of the rest, as eight
// hexadecimal digits) and then a JSON object {"prefs": {key: number or text}, "history": {...}}.
// Reading is strict, as it replaces everything the player has: a file of a newer version, with
// a check sum that does not match, or with anything in it that cannot be read is refused whole,
// with the reason.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Preferences.h"
#include "game/history/RoundHistory.h"

namespace game {

// How save files are named, exported ones and backups alike.
inline constexpr const char* kSaveFileSuffix = ".quorvane-save";

struct SaveContents {
    static constexpr int kVersion = 1;
    std::map<std::string, engine::PreferenceStore::Value> prefs;
    RoundHistory history;
    bool operator==(const SaveContents&) const = default;
};

struct SaveParse {
    // What kind of file was refused, for the player's one-line reason.
    enum class Refusal { None, NotASave, Damaged, Newer };
    std::optional<SaveContents> save;
    std::string error; // why the file is refused (empty on success)
    Refusal refusal = Refusal::None;
};

std::string serialiseSave(const SaveContents& save);
SaveParse parseSave(std::string_view bytes);

} // namespace game
