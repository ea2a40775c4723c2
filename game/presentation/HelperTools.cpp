/*
 * Formats times, computes bearings, works on single bits and draws numbers from a pool. The time
 * functions split the seconds in double precision and leave the padding to part().
 * PrepareRandomNumbers has to fill the static list before DrawRandomInt takes from it, and a new
 * call discards what was left.
 */
#include "game/presentation/HelperTools.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

namespace {

// A part of a time string: one leading zero up to 9, every digit from 100 on.
std::string part(double value) {
    const long long v = static_cast<long long>(value);
    const std::string digits = std::to_string(v);
    return v >= 0 && v <= 9 ? "0" + digits : digits;
}

// Position 3 gives 8. Position 9 gives 512, which is 0 once cut to a byte, so IsBitSet answers
// false and the other three return the byte unchanged. Position 33 wraps to 1 and gives 2.
std::uint8_t mask(int pos) {
    // The shift happens in 32 bits, then the result is cut to a byte.
    const unsigned shift = static_cast<unsigned>(pos) % 32u;
    return static_cast<std::uint8_t>(1u << shift);
}

} // namespace

// Minutes are floors of quotients, seconds and hundredths remainders truncated towards zero.
std::string HelperTools::timeString(float timer) {
    const double t = timer;
    const double m = std::floor(t / 60.0);
    // 125.7 seconds give m = 2 and s = 5, so "02:05".
    const double s = std::trunc(t - 60.0 * m);
    return part(m) + ":" + part(s);
}

std::string HelperTools::timeString2(float timer) {
    if (timer == 0) return "--:--:--";
    const double t = timer;
    const double m = std::floor(t / 60.0);
    const double s = std::trunc(t - 60.0 * m);
    // What remains after whole minutes and seconds, in hundredths: 65.25 leaves 0.25 and gives
    // "01:05:25".
    const double c = std::trunc((t - (60.0 * m + s)) * 100.0);
    return part(m) + ":" + part(s) + ":" + part(c);
}

std::string HelperTools::timeString3(float timer) {
    const double t = timer;
    const double m = std::floor(t / 60.0);
    const long long s = static_cast<long long>(std::trunc(t - 60.0 * m));
    return s == 0 ? "go" : std::to_string(s);
}

std::string HelperTools::timeStringHMS(float timer) {
    const double t = timer;
    const double h = std::floor(t / 3600.0);
    const double m = std::floor((t - 3600.0 * h) / 60.0);
    // Hours and minutes are turned back into minutes first: 3725 has h = 1 and m = 2, so 3725 - 60
    // * 62 leaves 5.
    const double s = std::trunc(t - 60.0 * (60.0 * h + m));
    return part(h) + ":" + part(m) + ":" + part(s);
}

float HelperTools::PointPairToBearingDegrees(glm::vec2 startingPoint, glm::vec2 endingPoint) {
    const glm::vec2 d = endingPoint - startingPoint;
    const float a = std::atan2(d.y, d.x) * 57.29578f;
    // atan2 yields -180 to 180, so -90 becomes 270 and 0 becomes 360; two equal points also give
    // 360.
    return a > 0 ? a : a + 360.0f;
}

bool HelperTools::IsBitSet(std::uint8_t b, int pos) { return (b & mask(pos)) != 0; }
std::uint8_t HelperTools::SetBit(std::uint8_t b, int pos) { return static_cast<std::uint8_t>(b | mask(pos)); }
std::uint8_t HelperTools::UnsetBit(std::uint8_t b, int pos) { return static_cast<std::uint8_t>(b & ~mask(pos)); }
std::uint8_t HelperTools::ToggleBit(std::uint8_t b, int pos) { return static_cast<std::uint8_t>(b ^ mask(pos)); }

void HelperTools::PrepareRandomNumbers(int _from, int _to) {
    random_list.clear();
    for (int i = _from; i < _to; ++i) random_list.push_back(i);
}

int HelperTools::DrawRandomInt(engine::Random& random, engine::Log& log) {
    if (random_list.empty()) {
        log.warning("DrawRandomInt: the pool of numbers is empty; 0 drawn");
        return 0;
    }
    const int i = random.range(0, static_cast<int>(random_list.size()));
    const int n = random_list[static_cast<std::size_t>(i)];
    // Removing the drawn number is what prevents repeats until the pool is prepared again.
    random_list.erase(random_list.begin() + i);
    return n;
}

} // namespace game
