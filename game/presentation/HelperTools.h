#pragma once
// Small static tools every part of the game may use: time strings, the bearing between two
// points, bits of a byte, and a pool of numbers drawn without repetition.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Log;
class Random;
}

namespace game {

class HelperTools {
public:
    HelperTools() = delete;

    // MM:SS.
    static std::string timeString(float timer);
    // MM:SS:CC (hundredths), or "--:--:--" for exactly 0.
    static std::string timeString2(float timer);
    // The seconds within the minute without a leading zero, or "go" when they are 0.
    static std::string timeString3(float timer);
    // HH:MM:SS.
    static std::string timeStringHMS(float timer);

    // Bearing of the line from start to end in degrees, greater than 0 and at most 360:
    // +x gives 360, +y 90, -x 180, -y 270.
    static float PointPairToBearingDegrees(glm::vec2 startingPoint, glm::vec2 endingPoint);

    // Bit `pos` (taken modulo 32) of a byte; positions 8 to 31 lie outside the byte.
    static bool IsBitSet(std::uint8_t b, int pos);
    static std::uint8_t SetBit(std::uint8_t b, int pos);
    static std::uint8_t UnsetBit(std::uint8_t b, int pos);
    static std::uint8_t ToggleBit(std::uint8_t b, int pos);

    // The pool becomes _from, _from + 1, ..., _to - 1 (empty when _from >= _to).
    static void PrepareRandomNumbers(int _from, int _to);
    // Takes a random number out of the pool. An empty pool gives 0 and a warning in the log.
    static int DrawRandomInt(engine::Random& random, engine::Log& log);

    // The numbers still to draw.
    static inline std::vector<int> random_list;
};

} // namespace game
