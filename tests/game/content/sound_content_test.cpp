// The synthesised effects and tune: lengths, levels, clean edges, a seamless loop, the notes the
// pitched effects are meant to play, and the same samples in every process.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "game/content/MusicShaping.h"
#include "game/content/MusicTheme.h"
#include "game/content/SoundContent.h"

namespace {

using Clip = std::shared_ptr<engine::AudioClip>;
using game::content::meanLevel;

struct ClipCase {
    const char* name;
    Clip (*get)();
    double minSeconds, maxSeconds;
    float minPeak, maxPeak;
};

const ClipCase kClips[] = {
    {"snd_coin", game::content::coinClip, 0.15, 0.35, 0.6f, 1.0f},
    {"snd_point", game::content::pointClip, 0.2, 0.45, 0.6f, 1.0f},
    {"snd_fail", game::content::failClip, 0.6, 1.0, 0.6f, 1.0f},
    {"snd_cut", game::content::cutClip, 0.2, 0.4, 0.6f, 1.0f},
    // The tail warning sits under the other effects.
    {"snd_warn", game::content::warnClip, 0.12, 0.3, 0.45f, 0.7f},
    {"snd_drum_roll", game::content::drumRollClip, 2.2, 2.8, 0.6f, 1.0f},  // the spin's two seconds and a crash
    // The tune stays gentle so the effects sit on top of it.
    {"snd_music_main", game::content::musicClip, 30.0, 45.0, 0.55f, 0.72f},
};

// Failures name the clip rather than dumping its bytes.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// The RMS frequency (square root of the second spectral moment) from the ratio of the slope's
// RMS to the signal's: a cheap, exact-for-a-sine measure of how bright a sound is.
double brightnessHz(const engine::AudioClip& clip) {
    const std::vector<float>& s = clip.samples();
    double slope = 0, level = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const double d = double(s[i]) - s[i - 1];
        slope += d * d;
        level += double(s[i]) * s[i];
    }
    const double ratio = std::min(1.0, std::sqrt(slope / level) / 2);
    return clip.sampleRate() / std::numbers::pi * std::asin(ratio);
}

// Energy at one frequency within a time window (Goertzel, Hann-windowed against leakage).
double energyAt(const engine::AudioClip& clip, double from, double to, double hz) {
    const std::vector<float>& s = clip.samples();
    const auto a = std::size_t(from * clip.sampleRate());
    const auto b = std::min(s.size(), std::size_t(to * clip.sampleRate()));
    const double coeff = 2 * std::cos(2 * std::numbers::pi * hz / clip.sampleRate());
    double s1 = 0, s2 = 0;
    for (std::size_t i = a; i < b; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i - a) / double(b - a));
        const double s0 = w * s[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

// A hash of every sample's bits, to compare clips built in different processes.
std::string fingerprint() {
    std::uint64_t h = 1469598103934665603ull;
    for (const ClipCase& c : kClips) {
        for (float f : c.get()->samples()) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    }
    return std::to_string(h);
}

// ------------------------------------------------------------------ every clip

class EveryClip : public testing::TestWithParam<ClipCase> {};

TEST_P(EveryClip, IsANamedPlayableMonoClipBuiltOnce) {
    const ClipCase& c = GetParam();
    const Clip clip = c.get();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->playable()) << clip->problem();
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_TRUE(clip->sampleRate() == 44100 || clip->sampleRate() == 22050) << clip->sampleRate();
    // Cached for the process: the same clip every time, not a rebuilt copy.
    EXPECT_EQ(c.get(), clip);
    EXPECT_EQ(c.get()->id(), clip->id());
}

TEST_P(EveryClip, LastsAsLongAsItsUse) {
    const ClipCase& c = GetParam();
    const double seconds = c.get()->duration();
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
}

TEST_P(EveryClip, PeaksInRangeWithoutDcOrBadSamples) {
    const ClipCase& c = GetParam();
    const std::vector<float>& s = c.get()->samples();
    for (float v : s) ASSERT_TRUE(std::isfinite(v));
    const float peak = engine::peakLevel(s);
    EXPECT_GE(peak, c.minPeak);
    EXPECT_LE(peak, c.maxPeak);
    EXPECT_LT(std::fabs(meanLevel(s)), 0.003);
}

TEST_P(EveryClip, RampsInAndDiesAwayWithoutAClick) {
    const ClipCase& c = GetParam();
    const std::vector<float>& s = c.get()->samples();
    const float peak = engine::peakLevel(s);
    const std::size_t ms = std::size_t(c.get()->sampleRate()) / 1000;
    EXPECT_LT(std::fabs(s.front()), 1e-3f);
    EXPECT_LT(std::fabs(s.back()), 1e-3f);
    // A hard start is at full level at once; a ramp keeps the first millisecond well under it.
    EXPECT_LT(rms(s, 0, ms), 0.1 * peak);
    // The end is a finished tail, not a lucky zero crossing in the middle of a note.
    EXPECT_LT(rms(s, s.size() - ms, s.size()), 0.01);
}

INSTANTIATE_TEST_SUITE_P(SoundContent, EveryClip, testing::ValuesIn(kClips),
                         [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ effects

TEST(SoundEffects, AreTellApartByBrightnessAndLength) {
    using namespace game::content;
    // Darkest to brightest: the crash, the round chime, the bright bling, the snip.
    const Clip order[] = {failClip(), pointClip(), coinClip(), cutClip()};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        EXPECT_GT(brightnessHz(*order[i]), 1.3 * brightnessHz(*order[i - 1]))
            << order[i]->name() << " is not clearly brighter than " << order[i - 1]->name();
    }
    // The crash is the long one; the others are blips.
    for (const Clip& c : {coinClip(), pointClip(), cutClip()}) EXPECT_LT(c->duration(), 0.6 * failClip()->duration());
}

TEST(SoundEffects, TheDrumRollQuickensAndSwellsToTheCrash) {
    const Clip roll = game::content::drumRollClip();
    const std::vector<float>& s = roll->samples();
    const auto at = [&](double t) { return std::min(s.size(), std::size_t(t * roll->sampleRate())); };
    // Strokes: rises of the level through a threshold, counted in the first and the last half
    // second of the roll.
    const auto strokes = [&](double from, double to) {
        int n = 0;
        float level = 0;
        bool high = false;
        for (std::size_t i = at(from); i < at(to); ++i) {
            level = std::max(std::abs(s[i]), level * 0.995f);
            if (!high && level > 0.12f) ++n;
            high = level > 0.06f ? (high || level > 0.12f) : false;
        }
        return n;
    };
    EXPECT_GE(strokes(1.5, 2.0), 2 * strokes(0.0, 0.5));
    EXPECT_GT(rms(s, at(1.5), at(1.95)), 1.5 * rms(s, at(0.0), at(0.45)));
    EXPECT_GT(rms(s, at(2.0), at(2.1)), rms(s, at(1.85), at(1.95))) << "the crash stands out of the roll";
}

// In each window the expected note is louder than every other note of the effect.
struct NoteWindow {
    double from, to;
    float midi;
};
struct PitchCase {
    const char* name;
    Clip (*get)();
    std::vector<float> notes;
    std::vector<NoteWindow> windows;
};

TEST(SoundEffects, PitchedOnesPlayTheirNotesInOrder) {
    using namespace game::content;
    const PitchCase cases[] = {
        {"coin: B5 then E6", coinClip, {83, 88}, {{0.0, 0.065, 83}, {0.09, 0.25, 88}}},
        {"point: G4 C5 E5 G5 rising", pointClip, {67, 72, 76, 79},
         {{0.0, 0.05, 67}, {0.06, 0.105, 72}, {0.115, 0.16, 76}, {0.17, 0.32, 79}}},
        {"fail: the wah steps down", failClip, {62, 61, 60}, {{0.12, 0.24, 62}, {0.27, 0.39, 61}, {0.42, 0.6, 60}}},
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Clip clip = c.get();
        for (const NoteWindow& w : c.windows) {
            const double expected = energyAt(*clip, w.from, w.to, engine::midiToFrequency(w.midi));
            for (float other : c.notes) {
                if (other == w.midi) continue;
                EXPECT_GT(expected, 2 * energyAt(*clip, w.from, w.to, engine::midiToFrequency(other)))
                    << "window " << w.from << "-" << w.to << " s: note " << w.midi << " vs " << other;
            }
        }
    }
}

// ------------------------------------------------------------------ the tune

class MainTheme : public testing::Test {
protected:
    Clip music = game::content::musicClip();
    const std::vector<float>& s = music->samples();
};

TEST_F(MainTheme, LastsWholeBarsSoTheBeatSurvivesTheLoop) {
    // A loop even a few samples off the bar line drifts against the beat on every repeat.
    const double seconds = game::content::kMainThemeBeats * 60.0 / game::content::kMainThemeBpm;
    EXPECT_EQ(music->frameCount(), std::size_t(std::llround(seconds * music->sampleRate())));
}

TEST_F(MainTheme, LoopPointJoinsWithoutAClick) {
    // The sample after the last is the first: the step across the join must be tiny, and the
    // run-up to it quiet, so no note is cut off at the loop point (the downbeat ramps in after it).
    EXPECT_LT(std::fabs(s.back() - s.front()), 0.005f);
    const std::size_t fiveMs = std::size_t(music->sampleRate()) / 200;
    EXPECT_LT(rms(s, s.size() - fiveMs, s.size()), 0.005);
}

TEST_F(MainTheme, PlaysEvenlyThroughoutWithoutDropouts) {
    const double whole = rms(s, 0, s.size());
    const std::size_t second = std::size_t(music->sampleRate());
    for (std::size_t from = 0; from + second <= s.size(); from += second) {
        const double level = rms(s, from, from + second);
        EXPECT_GT(level, 0.5 * whole) << "quiet second at " << from / second << " s";
        EXPECT_LT(level, 2.0 * whole) << "loud second at " << from / second << " s";
    }
}

TEST_F(MainTheme, SecondHalfVariesTheFirst) {
    // A straight repeat correlates near 1; the answer has its own melody, chords and drums.
    const std::size_t half = s.size() / 2;
    double dot = 0, a = 0, b = 0;
    for (std::size_t i = 0; i < half; ++i) {
        dot += double(s[i]) * s[half + i];
        a += double(s[i]) * s[i];
        b += double(s[half + i]) * s[half + i];
    }
    EXPECT_LT(dot / std::sqrt(a * b), 0.6);
}

// ------------------------------------------------------------------ determinism

TEST(SoundContentDeterminism, AFreshProcessBuildsTheSameSamples) {
    // The clips are cached per process, so only a new process can build them again: the
    // threadsafe style re-runs this test binary for the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string expected = fingerprint();
    EXPECT_EXIT(
        {
            std::fprintf(stderr, "fingerprint %s\n", fingerprint().c_str());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "fingerprint " + expected);
}

} // namespace
