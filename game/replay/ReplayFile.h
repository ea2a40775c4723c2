#pragma once
// A round as a replay: where the random numbers and the fixed steps stood when the game scene
// was built (and where the random numbers stood when the play button was pressed, as the
// screens may draw some before), and for every unpaused frame from the build to the end of the
// round the frame time and the steering held during its fixed steps, with the frames in which
// the play button and the hint were pressed. The round is deterministic from these, so playing
// them back gives the same round: the same pickups, score and crash. The title's frames are
// part of it because the arena's spinning pieces and the physics go on while the title is up.
//
// The file ("last-round.replay" in the data folder) is small and versioned: the magic "QVRP",
// the version, the fields below in little-endian order (the daily date from version 2 on), the
// frames (one byte each, four more when the frame time changes), from version 3 on the poses
// (seven bytes each) and the ghost the round raced against (its car, then eight bytes a frame,
// four more when the frame time changes), and a CRC-32 of everything before it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine { class Log; }

namespace game {

struct ReplayFrame {
    float seconds = 0;          // the frame's (scaled) time
    bool left = false, right = false;
    bool operator==(const ReplayFrame&) const = default;
};

// Where the player's car was after a recorded frame, kept for a daily run's ghost: the position
// on the ground in 1/256 units (the arena spans -9..9), the heading in 1/65536 of a turn
// (clockwise from +z seen from above) and the chain's length.
struct ReplayPose {
    std::int16_t x = 0, z = 0;
    std::uint16_t heading = 0;
    std::uint8_t chain = 0;

    static ReplayPose of(const glm::vec3& position, const glm::quat& rotation, int chain);
    glm::vec3 position() const { return {x / 256.0f, 0.0f, z / 256.0f}; }
    float headingDegrees() const { return heading * (360.0f / 65536.0f); }
    glm::quat rotation() const;
    bool operator==(const ReplayPose&) const = default;
};

// What a ghost drives: the car of the attempt and, from the first frame that moved its car to
// the frame it crashed, each frame's time and pose. Empty: no ghost.
struct GhostTrack {
    std::int32_t character = 0; // the car driven (1 for the first); 0 with no frames
    std::vector<float> seconds;
    std::vector<ReplayPose> poses;

    bool empty() const { return poses.empty(); }
    std::size_t size() const { return poses.size(); }
    bool operator==(const GhostTrack&) const = default;
};

struct Replay {
    // Version 2 added the daily run's date, version 3 the poses; older files still read.
    static constexpr std::uint16_t kVersion = 3;
    // A round longer than this (about 35 hours at 80 frames a second) is a damaged file.
    static constexpr std::uint32_t kMaxFrames = 10'000'000;
    // A round's file takes a byte a frame (five when the frame time changes), so this holds
    // over five hours of play at 80 frames a second (a daily run raced against a ghost, at
    // about 16 bytes a frame, over an hour and a half); a larger file is refused before it is
    // read.
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    // Random draws a session takes before a round starts: a round draws a few hundred, so this
    // is some hundred thousand rounds in one run. Putting the numbers back costs about 10 ns a
    // draw, so a larger count (a damaged or crafted file) would freeze the game for minutes.
    static constexpr std::uint64_t kMaxDraws = std::uint64_t(1) << 26;

    std::uint32_t seed = 0;            // the world's random source: its seed,
    std::uint64_t drawsAtLoad = 0;     // the draws taken when the game scene was built,
    std::uint64_t drawsAtReady = 0;    // and when the play button was pressed
    double stepRemainder = 0;          // time carried to the first fixed step after the build
    std::int32_t character = 1;        // the car driven
    std::uint32_t daily = 0;           // a daily run's UTC date as YYYYMMDD; 0: a normal round
    std::uint32_t readyFrame = 0;      // the frame before which the play button was pressed
    std::uint32_t startFrame = 0;      // the frame before which the hint was tapped
    std::vector<ReplayFrame> frames;
    // A daily run's: one pose a frame up to the crash (empty for a normal round, which needs no
    // ghost).
    std::vector<ReplayPose> poses;
    // The ghost this round raced against, as it was shown, so a playback shows it again.
    GhostTrack ghost;
    // How the round ended, to check a playback against.
    std::int32_t score = 0;
    glm::vec3 crashPosition{0.0f};

    bool operator==(const Replay&) const = default;
};

struct ReplayParse {
    std::optional<Replay> replay;
    std::string error; // why the bytes are not a replay (empty on success)
};

// The bytes of a replay file.
std::vector<std::uint8_t> serialiseReplay(const Replay& replay);
// The check sum a file ends with, of the bytes before it: CRC-32 (reflected, polynomial
// 0xEDB88320), stored little-endian.
std::uint32_t replayCheckSum(std::span<const std::uint8_t> bytes);
// A replay from the bytes of a file: a pure function, refusing anything damaged, cut short,
// of another version or with values no round can have, with the reason.
ReplayParse parseReplay(std::span<const std::uint8_t> bytes);

// The ghost of a recorded daily attempt: its car and its poses from its start frame, the first
// that moved the car (empty when it has no poses).
GhostTrack ghostTrackOf(const Replay& attempt);

// Reads and parses a file; the error names the file. Only a regular file of at most
// Replay::kMaxFileBytes is read (in one bounded read): a folder, a device, a pipe or a larger
// file is refused with the reason.
ReplayParse readReplayFile(const std::filesystem::path& file);
// Writes a file atomically; false with the reason logged.
bool writeReplayFile(const std::filesystem::path& file, const Replay& replay, engine::Log& log);

// The 9 x 9 arena's tile (column, row from 0) under a point, as the crash tile of a round.
glm::ivec2 arenaTileAt(const glm::vec3& point);

} // namespace game
