#pragma once
// Replay files as bytes, for the tests: resealed after an edit, or as an older version wrote them.
#include <cstdint>
#include <span>
#include <vector>

#include "game/replay/ReplayFile.h"

// The bytes with the check sum made good again after an edit.
inline std::vector<std::uint8_t> resealed(std::vector<std::uint8_t> bytes) {
    const std::uint32_t c = game::replayCheckSum(std::span<const std::uint8_t>(bytes).first(bytes.size() - 4));
    for (int k = 0; k < 4; ++k) bytes[bytes.size() - 4 + k] = static_cast<std::uint8_t>(c >> (8 * k));
    return bytes;
}

// A file as an older version of the game wrote it: version 2 had nothing after the frames,
// version 1 no daily date either. Made from one without poses or ghost, whose tail after the
// frames is three empty counts.
inline std::vector<std::uint8_t> olderFile(game::Replay r, std::uint16_t version) {
    r.poses.clear();
    r.ghost = {};
    std::vector<std::uint8_t> b = game::serialiseReplay(r);
    b.erase(b.end() - 4 - 12, b.end() - 4);
    constexpr std::ptrdiff_t kDailyAt = 4 + 2 + 4 + 8 + 8 + 8 + 4; // after the car
    if (version < 2) b.erase(b.begin() + kDailyAt, b.begin() + kDailyAt + 4);
    b[4] = static_cast<std::uint8_t>(version);
    b[5] = 0;
    return resealed(std::move(b));
}

