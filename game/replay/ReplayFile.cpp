/*
 * Turns a recorded round into bytes and back, and packs car poses into small integers. Writing
 * goes from serialiseReplay through Writer to a file; reading goes through a size-bounded read to
 * parseReplay, which checks the magic, check sum and version before it takes any other field.
 * Nothing in the bytes names a field, so serialiseReplay and parseReplay must keep the same order
 * and widths. A failed parse carries a reason and no replay.
 */
#include "game/replay/ReplayFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <cerrno>
#include <iterator>
#include <numbers>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "game/daily/DailyDate.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game {

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'R', 'P'};
// Frame bits.
constexpr std::uint8_t kLeft = 1, kRight = 2, kNewTime = 4;

// Values go in one by one rather than as whole structs, so padding never reaches the file. The
// argument's type sets the width, so changing a field's type changes the format.
class Writer {
public:
    template <class T>
    void put(T value) {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) std::reverse(std::begin(raw), std::end(raw));
        bytes.insert(bytes.end(), std::begin(raw), std::end(raw));
    }
    std::vector<std::uint8_t> bytes;
};

// A get that does not fit returns false and leaves both the position and the output as they were.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : m_bytes(b) {}
    template <class T>
    bool get(T& out) {
        // m_at never passes the size, so this subtraction cannot wrap below zero.
        if (m_bytes.size() - m_at < sizeof(T)) return false;
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, m_bytes.data() + m_at, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) std::reverse(std::begin(raw), std::end(raw));
        std::memcpy(&out, raw, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    std::size_t at() const { return m_at; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

std::uint32_t replayCheckSum(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        c ^= b;
        // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
        // goes in without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

ReplayPose ReplayPose::of(const glm::vec3& p, const glm::quat& rotation, int chain) {
    auto coordinate = [](float v) {
        if (!std::isfinite(v)) return std::int16_t{0};
        // 1.5 units is stored as 384. The clamp keeps the cast from wrapping to the other side of
        // the arena, and limits positions to -128 to just under 128 units.
        return static_cast<std::int16_t>(std::clamp(std::lround(v * 256.0f), -32768L, 32767L));
    };
    // Only the forward direction seen from above is kept: height, pitch and roll are dropped.
    // Facing +x gives atan2(1, 0), a quarter turn, stored as 16384.
    const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    double turns = std::atan2(static_cast<double>(f.x), static_cast<double>(f.z)) / (2 * std::numbers::pi);
    if (!std::isfinite(turns)) turns = 0;
    if (turns < 0) turns += 1;
    ReplayPose pose;
    pose.x = coordinate(p.x);
    pose.z = coordinate(p.z);
    // Rounding can reach a full 65536, which the mask brings back to 0: 0.999995 of a turn is
    // 65535.67, rounds to 65536 and is stored as heading 0.
    pose.heading = static_cast<std::uint16_t>(std::lround(turns * 65536.0) & 0xFFFF);
    pose.chain = static_cast<std::uint8_t>(std::clamp(chain, 0, 255));
    return pose;
}

// Turns about the vertical axis alone, the inverse of the heading taken in of(): 16384 gives 90
// degrees, and +z turns to +x.
glm::quat ReplayPose::rotation() const {
    return glm::angleAxis(glm::radians(headingDegrees()), glm::vec3(0, 1, 0));
}

GhostTrack ghostTrackOf(const Replay& attempt) {
    GhostTrack t;
    // The start frame is the first whose fixed steps move the car (the hint was tapped after
    // the steps of the one before).
    const std::size_t from = attempt.startFrame;
    // Pose i belongs to frame i, but poses stop at the crash while frames go on, so the shorter
    // list sets the end.
    const std::size_t to = std::min(attempt.poses.size(), attempt.frames.size());
    // Returning before the character is set keeps an empty track at car 0, the only pairing
    // parseReplay accepts.
    if (from >= to) return t;
    t.character = attempt.character;
    for (std::size_t i = from; i < to; ++i) {
        t.seconds.push_back(attempt.frames[i].seconds);
        t.poses.push_back(attempt.poses[i]);
    }
    return t;
}

std::vector<std::uint8_t> serialiseReplay(const Replay& r) {
    Writer w;
    for (char c : kMagic) w.put(static_cast<std::uint8_t>(c));
    w.put(Replay::kVersion);
    w.put(r.seed);
    w.put(r.drawsAtLoad);
    w.put(r.drawsAtReady);
    w.put(r.stepRemainder);
    w.put(r.character);
    w.put(r.daily);
    w.put(r.readyFrame);
    w.put(r.startFrame);
    w.put(r.score);
    for (int i = 0; i < 3; ++i) w.put(r.crashPosition[i]);
    w.put(static_cast<std::uint32_t>(r.frames.size()));
    // No frame has a negative time, so the first one always writes its own. Frames of 0.0125,
    // 0.0125 and 0.025 seconds then take 5, 1 and 5 bytes.
    float time = -1;
    for (const ReplayFrame& f : r.frames) {
        const bool newTime = f.seconds != time;
        w.put(static_cast<std::uint8_t>((f.left ? kLeft : 0) | (f.right ? kRight : 0) | (newTime ? kNewTime : 0)));
        if (newTime) w.put(f.seconds);
        time = f.seconds;
    }
    auto putPose = [&](const ReplayPose& p) {
        w.put(p.x);
        w.put(p.z);
        w.put(p.heading);
        w.put(p.chain);
    };
    w.put(static_cast<std::uint32_t>(r.poses.size()));
    for (const ReplayPose& p : r.poses) putPose(p);
    const std::size_t ghostFrames = std::min(r.ghost.poses.size(), r.ghost.seconds.size());
    // A ghost without frames is written as car 0 whatever its character says, since parseReplay
    // refuses one without the other.
    w.put(ghostFrames ? r.ghost.character : std::int32_t{0});
    w.put(static_cast<std::uint32_t>(ghostFrames));
    time = -1;
    for (std::size_t i = 0; i < ghostFrames; ++i) {
        const float seconds = r.ghost.seconds[i];
        const bool newTime = seconds != time;
        w.put(static_cast<std::uint8_t>(newTime ? kNewTime : 0));
        if (newTime) w.put(seconds);
        time = seconds;
        putPose(r.ghost.poses[i]);
    }
    // Must stay the last put: the sum is taken over the bytes so far, before its own four are
    // appended.
    w.put(replayCheckSum(w.bytes));
    // A member of a local object is not moved on return by itself; without the move the whole
    // buffer would be copied.
    return std::move(w.bytes);
}

ReplayParse parseReplay(std::span<const std::uint8_t> bytes) {
    ReplayParse out;
    // out.replay is filled only at the very end, so a failure at any step returns the reason
    // without a half-read round.
    auto fail = [&](const std::string& why) {
        out.error = why;
        return out;
    };
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) return fail("not a replay file");
    // Ten bytes are the magic, the version and the check sum, so the subtractions of 4 below
    // cannot wrap.
    if (bytes.size() < 10) return fail("the replay is cut short");
    Reader crcAt(bytes.subspan(bytes.size() - 4));
    std::uint32_t stored = 0;
    crcAt.get(stored);
    if (replayCheckSum(bytes.first(bytes.size() - 4)) != stored) return fail("the replay is damaged (its check sum does not match)");

    // This reader stops before the check sum, so no field can be read out of it; the counts below
    // are measured against the same end.
    Reader in(bytes.first(bytes.size() - 4));
    std::uint32_t magic = 0;
    in.get(magic); // checked above
    std::uint16_t version = 0;
    in.get(version);
    if (version < 1 || version > Replay::kVersion)
        return fail("the replay is of version " + std::to_string(version) + "; this game reads versions 1 to " +
                    std::to_string(Replay::kVersion));
    Replay r;
    // The chain stops at the first field that does not fit. Version 1 has no date, so daily keeps
    // its 0 and the round reads as a normal one.
    bool ok = in.get(r.seed) && in.get(r.drawsAtLoad) && in.get(r.drawsAtReady) && in.get(r.stepRemainder) &&
              in.get(r.character) && (version < 2 || in.get(r.daily)) && in.get(r.readyFrame) && in.get(r.startFrame) && in.get(r.score);
    for (int i = 0; i < 3; ++i) ok = ok && in.get(r.crashPosition[i]);
    std::uint32_t frames = 0;
    ok = ok && in.get(frames);
    if (!ok) return fail("the replay is cut short");
    // startFrame must lie above readyFrame and within the frame count, so a replay with no frames
    // is refused here too. The limit on draws comes before anyone spends time repeating them.
    if (r.drawsAtReady < r.drawsAtLoad || !std::isfinite(r.stepRemainder) || r.stepRemainder < 0 ||
        r.stepRemainder > 1 || r.character < 1 || (r.daily != 0 && !CivilDate::fromNumber(r.daily)) || !finite(r.crashPosition) || r.score < 0 ||
        r.drawsAtReady > Replay::kMaxDraws ||
        frames > Replay::kMaxFrames || r.readyFrame > frames || r.startFrame <= r.readyFrame || r.startFrame > frames)
        return fail("the replay holds values no round can have");
    // Every frame takes at least a byte: a count beyond what is left is a damaged file.
    if (frames > bytes.size() - 4 - in.at()) return fail("the replay is cut short");
    // Reserved only after the count was held against the bytes left, so a false count cannot ask
    // for a huge allocation.
    r.frames.reserve(frames);
    float time = -1;
    for (std::uint32_t i = 0; i < frames; ++i) {
        std::uint8_t bits = 0;
        if (!in.get(bits)) return fail("the replay is cut short");
        if (bits & ~(kLeft | kRight | kNewTime)) return fail("the replay holds values no round can have");
        // A frame without the bit repeats the time before it; the first has none to repeat, and
        // the -1 gives that away.
        if (bits & kNewTime) {
            if (!in.get(time)) return fail("the replay is cut short");
            if (!std::isfinite(time) || time < 0 || time > 1) return fail("the replay holds values no round can have");
        } else if (time < 0) {
            return fail("the replay holds values no round can have");
        }
        r.frames.push_back({time, (bits & kLeft) != 0, (bits & kRight) != 0});
    }
    // Older versions end after the frames, so their poses and ghost stay empty.
    if (version >= 3) {
        auto getPose = [&](ReplayPose& p) { return in.get(p.x) && in.get(p.z) && in.get(p.heading) && in.get(p.chain); };
        std::uint32_t poses = 0;
        if (!in.get(poses)) return fail("the replay is cut short");
        // One a frame up to the crash at most; seven bytes each.
        if (poses > frames) return fail("the replay holds values no round can have");
        // Dividing the bytes left avoids an overflow that multiplying the count could bring: 20
        // bytes left allow 2 poses.
        if (poses > (bytes.size() - 4 - in.at()) / 7) return fail("the replay is cut short");
        r.poses.resize(poses);
        for (ReplayPose& p : r.poses)
            if (!getPose(p)) return fail("the replay is cut short");
        std::uint32_t ghostFrames = 0;
        if (!(in.get(r.ghost.character) && in.get(ghostFrames))) return fail("the replay is cut short");
        // Car and frame count must both be zero or both be set, as serialiseReplay writes them.
        if (ghostFrames > Replay::kMaxFrames || (ghostFrames == 0) != (r.ghost.character == 0) || r.ghost.character < 0)
            return fail("the replay holds values no round can have");
        // Eight bytes is the least a ghost frame takes: one of flags and seven of pose.
        if (ghostFrames > (bytes.size() - 4 - in.at()) / 8) return fail("the replay is cut short");
        r.ghost.seconds.reserve(ghostFrames);
        r.ghost.poses.resize(ghostFrames);
        time = -1;
        for (ReplayPose& p : r.ghost.poses) {
            std::uint8_t bits = 0;
            if (!in.get(bits)) return fail("the replay is cut short");
            if (bits & ~kNewTime) return fail("the replay holds values no round can have");
            if (bits & kNewTime) {
                if (!in.get(time)) return fail("the replay is cut short");
                if (!std::isfinite(time) || time < 0 || time > 1) return fail("the replay holds values no round can have");
            } else if (time < 0) {
                return fail("the replay holds values no round can have");
            }
            r.ghost.seconds.push_back(time);
            if (!getPose(p)) return fail("the replay is cut short");
        }
    }
    // Leftover bytes mean the counts and the content disagree, even when the check sum matches.
    if (in.at() != bytes.size() - 4) return fail("the replay has bytes after its end");
    out.replay = std::move(r);
    return out;
}

ReplayParse readReplayFile(const std::filesystem::path& file) {
    ReplayParse p;
    auto fail = [&](const std::string& why) {
        p.error = file.string() + ": " + why;
        return p;
    };
    using R = engine::BoundedFile::Result;
    const engine::BoundedFile read = engine::readBoundedFile(file, Replay::kMaxFileBytes);
    switch (read.result) {
    case R::Ok: break;
    case R::CannotOpen: return fail("cannot open it: " + read.why);
    case R::NotRegular: return fail("not a regular file");
    case R::TooLarge: return fail("larger than any replay (" + std::to_string(Replay::kMaxFileBytes >> 20) + " MiB)");
    case R::CannotRead: return fail("cannot read it: " + read.why);
    }
    const std::vector<std::uint8_t>& bytes = read.bytes;
    p = parseReplay(bytes);
    // The parse result has replaced p, so the file's name is put before its reason here.
    if (!p.replay) p.error = file.string() + ": " + p.error;
    return p;
}

// A failure is only logged and returned, so the caller decides whether the round goes on without
// its file.
bool writeReplayFile(const std::filesystem::path& file, const Replay& replay, engine::Log& log) {
    const std::vector<std::uint8_t> bytes = serialiseReplay(replay);
    std::string error;
    if (engine::writeFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error))
        return true;
    log.warning("Replay: not saved: " + error);
    return false;
}

// Floor keeps points outside the arena out of tile 0: x = -9.5 gives -1, where a plain cast would
// give 0. The origin falls in column 4, the middle one. Nothing is clamped, so x = 9 gives column
// 9, one past the last.
glm::ivec2 arenaTileAt(const glm::vec3& point) {
    // Tiles are 2 units wide, the arena centred on the origin: columns -9..9 in x.
    return {static_cast<int>(std::floor((point.x + 9.0f) / 2.0f)), static_cast<int>(std::floor((point.z + 9.0f) / 2.0f))};
}

} // namespace game
