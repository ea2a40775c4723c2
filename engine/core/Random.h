#pragma once
// Random numbers: one seeded source per world, identical on every platform.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    virtual ~Random() = default;
    // Integer from min to max - 1; min when the range is empty (max <= min).
    virtual int range(int min, int maxExclusive) = 0;
    // Float from min to max, both ends reachable.
    virtual float range(float min, float max) = 0;
};

// Mersenne twister with our own mapping to ranges: the standard distributions differ between
// standard libraries, so they are not used.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint32_t seed = 1) : m_engine(seed) {}
    void reseed(std::uint32_t seed) { m_engine.seed(seed); }
    int range(int min, int maxExclusive) override;
    float range(float min, float max) override;
    // The raw 32-bit draw the ranges are built on.
    std::uint32_t next() { return static_cast<std::uint32_t>(m_engine()); }

private:
    std::mt19937 m_engine;
};

} // namespace engine
