#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

#include "engine/core/Random.h"

using engine::SeededRandom;

namespace {

// Seeds whose stream holds a raw draw at an extreme, found by searching the twister's output:
// the next() after `skip` draws is exactly 0 or 0xFFFFFFFF.
struct ExtremeDraw { std::uint32_t seed; int skip; std::uint32_t value; };
constexpr ExtremeDraw ZeroDraw{7'603'642, 141, 0u};
constexpr ExtremeDraw MaxDraw{31'792'009, 223, 0xFFFFFFFFu};

// A generator positioned so that its next raw draw is the extreme one.
SeededRandom positionedAt(const ExtremeDraw& d) {
    SeededRandom r(d.seed);
    for (int i = 0; i < d.skip; ++i) r.next();
    return r;
}

} // namespace

TEST(SeededRandom, ExtremeDrawPositionsAreWhatTheTestsAssume) {
    for (const auto& d : {ZeroDraw, MaxDraw}) {
        SeededRandom r = positionedAt(d);
        EXPECT_EQ(r.next(), d.value) << "seed " << d.seed;
    }
}

TEST(SeededRandom, IntRangeCoversExactlyMinToMaxExclusive) {
    SeededRandom r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.range(-4, 3));
    EXPECT_EQ(seen, (std::set<int>{-4, -3, -2, -1, 0, 1, 2}));
}

TEST(SeededRandom, EmptyOrInvertedIntRangeReturnsMinWithoutDrawing) {
    struct Case { int min, max; };
    for (const Case c : {Case{5, 5}, Case{5, 4}, Case{INT_MAX, INT_MIN}, Case{0, -1}}) {
        SeededRandom r(3), twin(3);
        EXPECT_EQ(r.range(c.min, c.max), c.min);
        EXPECT_EQ(r.next(), twin.next()) << "range(" << c.min << ", " << c.max << ") drew a number";
    }
}

TEST(SeededRandom, SingleValueRangeAlwaysGivesIt) {
    SeededRandom r = positionedAt(MaxDraw);
    EXPECT_EQ(r.range(9, 10), 9);
}

// A draw of 0xFFFFFFFF lies in the incomplete last block for every span that does not divide
// 2^32, so it must be redrawn; for a power-of-two span it is an ordinary draw.
TEST(SeededRandom, TopDrawIsRejectedUnlessTheSpanDivides2To32) {
    struct Case { int min, max; bool rejected; };
    const Case cases[] = {
        {0, 3, true}, {-4, 3, true}, {0, 1'000'000, true}, {INT_MIN, INT_MAX, true},
        {0, 4, false}, {10, 10 + 1024, false}, {INT_MIN, 0, false},
    };
    for (const Case& c : cases) {
        SeededRandom r = positionedAt(MaxDraw);
        SeededRandom twin = positionedAt(MaxDraw);
        twin.next();
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(c.max) - c.min);
        const std::uint64_t draw = c.rejected ? twin.next() : 0xFFFFFFFFull;
        const int expected = static_cast<int>(c.min + static_cast<std::int64_t>(draw % span));
        EXPECT_EQ(r.range(c.min, c.max), expected) << "range(" << c.min << ", " << c.max << ")";
        EXPECT_EQ(r.next(), twin.next()) << "range(" << c.min << ", " << c.max << ") drew the wrong count";
    }
}

TEST(SeededRandom, FullIntRangeStaysInRangeAndReachesMin) {
    SeededRandom r = positionedAt(ZeroDraw);
    EXPECT_EQ(r.range(INT_MIN, INT_MAX), INT_MIN);
    for (int i = 0; i < 1000; ++i) {
        const int v = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(SeededRandom, FloatRangeReachesBothEndsExactly) {
    struct Case { float min, max; };
    const Case cases[] = {
        {0.0f, 1.0f}, {-1.0f, 1.0f}, {0.1f, 0.7f}, {-1000.25f, 3.5f}, {5.0f, -5.0f}, {1e30f, -1e-30f},
    };
    for (const Case& c : cases) {
        SeededRandom low = positionedAt(ZeroDraw);
        SeededRandom high = positionedAt(MaxDraw);
        EXPECT_EQ(low.range(c.min, c.max), c.min) << c.min << ".." << c.max;
        EXPECT_EQ(high.range(c.min, c.max), c.max) << c.min << ".." << c.max;
    }
}

TEST(SeededRandom, FloatRangeStaysWithinItsEnds) {
    SeededRandom r(11);
    for (int i = 0; i < 5000; ++i) {
        const float v = r.range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        const float w = r.range(2.0f, -2.0f); // an inverted range is walked from min towards max
        ASSERT_GE(w, -2.0f);
        ASSERT_LE(w, 2.0f);
    }
}

TEST(SeededRandom, EqualFloatEndsReturnMinWithoutDrawing) {
    SeededRandom r(3), twin(3);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(r.next(), twin.next());
}

TEST(SeededRandom, SameSeedGivesSameSequenceAndReseedRestartsIt) {
    SeededRandom a(42), b(42), other(43);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        EXPECT_EQ(a.range(-1.0f, 1.0f), b.range(-1.0f, 1.0f));
        differs |= x != other.range(0, 1000);
        other.range(-1.0f, 1.0f);
    }
    EXPECT_TRUE(differs);
    a.reseed(42);
    SeededRandom fresh(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.next(), fresh.next());
}

// Saved games and replays depend on these exact numbers: a change of engine or of the mapping
// to ranges shows up here.
TEST(SeededRandom, GoldenSequenceForSeedOne) {
    SeededRandom r(1);
    for (std::uint32_t expected : {1791095845u, 4282876139u, 3093770124u, 4005303368u})
        EXPECT_EQ(r.next(), expected);
    for (int expected : {-1, 2, -4, 1, -4, -1, 0, 2}) EXPECT_EQ(r.range(-4, 3), expected);
    for (int expected : {981516, 63943, 172013, 537340}) EXPECT_EQ(r.range(0, 1'000'000), expected);
    for (float expected : {-0.206465065f, 0.871078134f, 0.0776334628f, 0.692621827f})
        EXPECT_EQ(r.range(-1.0f, 1.0f), expected);
}

TEST(SeededRandom, DefaultSeedIsOne) {
    SeededRandom byDefault, one(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(byDefault.next(), one.next());
}
