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
    explicit SeededRandom(std::uint32_t seed = 1) : m_engine(seed), m_seed(seed) {}
    void reseed(std::uint32_t seed) {
        m_engine.seed(seed);
        m_seed = seed;
        m_draws = 0;
    }
    int range(int min, int maxExclusive) override;
    float range(float min, float max) override;
    // The raw 32-bit draw the ranges are built on.
    std::uint32_t next() {
        ++m_draws;
        return static_cast<std::uint32_t>(m_engine());
    }

    // Where the sequence stands: its seed and the raw draws taken since. A replay puts a source
    // back to the same place with restore, so it goes on with the same numbers.
    std::uint32_t seed() const { return m_seed; }
    std::uint64_t draws() const { return m_draws; }
    void restore(std::uint32_t seed, std::uint64_t draws) {
        reseed(seed);
        m_engine.discard(draws);
        m_draws = draws;
    }

private:
    std::mt19937 m_engine;
    std::uint32_t m_seed;
    std::uint64_t m_draws = 0;
};

} // namespace engine
