/*
 * Renders tones and note sequences into sample buffers and checks them by measurement instead of
 * against stored audio: length, peak, RMS level and zero crossings per second. The tests go from
 * single tones and their envelope, through the helpers that filter, clip and mix buffers, to whole
 * sequences rendered through a Synth. Expected sizes follow from seconds times sample rate, so a
 * change to rounding or to the shortest release shows up here first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Sequence.h"
#include "engine/audio/Synth.h"

using engine::Envelope;
using engine::Instrument;
using engine::Sequence;
using engine::Synth;
using engine::Tone;
using engine::Waveform;

namespace {

// Upward zero crossings per second over a stretch of samples: the pitch of a plain waveform.
double crossingsPerSecond(const std::vector<float>& s, std::size_t from, std::size_t to, int rate) {
    int n = 0;
    // Starts one past from because each step looks back at the sample before it; a crossing on the
    // boundary itself is not counted.
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n * static_cast<double>(rate) / static_cast<double>(to - from);
}

// Needs from < to, since an empty stretch divides 0 by 0. A full-level sine measures about 0.707,
// the yardstick for the limits used below.
double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// The edge test walks this list, so a new waveform is covered only once it is added here.
const Waveform kAllWaves[] = {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise};

TEST(Synth, ToneLengthIsHeldPlusReleaseAtAnyRate) {
    struct Case { int rate; float held, release; std::size_t samples; };
    // Held plus release, times the rate: 0.25 s at 44100 Hz is 11025 samples. The last case comes
    // to 4498.2, so a partial sample is not rounded up.
    const Case cases[] = {
        {44100, 0.2f, 0.05f, 11025},
        {48000, 0.5f, 0.25f, 36000},
        {22050, 0.0f, 0.1f, 2205},
        {44100, 0.1f, 0.0f, 4498}, // release never shorter than 2 ms: 0.102 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, held " << c.held << ", release " << c.release);
        Synth synth(c.rate);
        Tone t;
        t.held = c.held;
        t.envelope.release = c.release;
        EXPECT_EQ(synth.render(t).size(), c.samples);
        EXPECT_EQ(synth.makeClip("t", synth.render(t))->duration(), static_cast<double>(c.samples) / c.rate);
    }
}

// Clicks come from a sound that starts or stops away from 0.
TEST(Synth, EveryWaveformStartsAndEndsAtZero) {
    Synth synth;
    for (Waveform w : kAllWaves) {
        for (float attack : {0.0f, 0.01f}) {
            SCOPED_TRACE(testing::Message() << "waveform " << static_cast<int>(w) << ", attack " << attack);
            Tone t;
            t.wave = w;
            t.volume = 1.0f;
            // A bare sine at this pitch is already at about 0.41 on its second sample, so the 0.05
            // limit below can only be met by the envelope's ramp, even with attack and release set
            // to 0.
            t.frequency = 3000;
            t.envelope = {attack, 0.02f, 0.7f, 0.0f};
            const auto s = synth.render(t);
            ASSERT_GT(s.size(), 100u);
            EXPECT_EQ(s.front(), 0.0f);
            EXPECT_EQ(s.back(), 0.0f);
            // The edges ramp: no jump from 0 to full level within the first or last sample.
            EXPECT_LT(std::fabs(s[1]), 0.05f);
            EXPECT_LT(std::fabs(s[s.size() - 2]), 0.05f);
            EXPECT_GT(rms(s, 0, s.size()), 0.1) << "but it does sound in between";
        }
    }
}

TEST(Envelope, FollowsAttackDecaySustainRelease) {
    const Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    // level() takes the time, the moment of letting go and the moment of silence; end is held plus
    // the 0.2 s release.
    const double held = 0.5, end = 0.7;
    EXPECT_FLOAT_EQ(e.level(0.05, held, end), 0.5f);   // half way up
    EXPECT_FLOAT_EQ(e.level(0.1, held, end), 1.0f);    // peak
    EXPECT_FLOAT_EQ(e.level(0.15, held, end), 0.75f);  // half way down to sustain
    EXPECT_FLOAT_EQ(e.level(0.4, held, end), 0.5f);    // sustain
    EXPECT_FLOAT_EQ(e.level(0.6, held, end), 0.25f);   // half the release
    EXPECT_EQ(e.level(0.7, held, end), 0.0f);
    // Let go during the attack: the release starts from where the level got to.
    EXPECT_FLOAT_EQ(e.level(0.15, 0.05, 0.25), 0.25f);
}

TEST(Synth, SameToneRendersTheSameAndNoiseFollowsItsSeed) {
    Synth synth;
    Tone crash;
    crash.wave = Waveform::Noise;
    crash.frequency = 0;
    crash.cutoff = 2000;
    crash.seed = 7;
    const auto a = synth.render(crash);
    // Compares sample by sample for exact equality, so the noise has to start again from the
    // tone's seed on each render.
    EXPECT_EQ(a, synth.render(crash));
    EXPECT_EQ(a, Synth().render(crash)) << "no state is carried between renders or synths";
    crash.seed = 8;
    EXPECT_NE(a, synth.render(crash));
}

TEST(Synth, PitchIsRightAndSweepsGlideToTheEndFrequency) {
    Synth synth;
    Tone t;
    t.wave = Waveform::Sine;
    t.held = 1.0f;
    t.frequency = 440;
    const auto steady = synth.render(t);
    // Measures 0.1 s to 0.9 s, clear of both edges. Over these 35280 samples one crossing more or
    // less shifts the result by 1.25 Hz, hence the tolerance of 3.
    EXPECT_NEAR(crossingsPerSecond(steady, 4410, 39690, 44100), 440, 3);

    t.endFrequency = 880;
    const auto sweep = synth.render(t);
    const std::size_t n = sweep.size(), tenth = n / 10;
    // The glide covers one octave over the whole sound, release included. The middle of the first
    // tenth is 0.05 octave up, about 455.5 Hz, and the middle of the last is 0.05 octave short of
    // 880, about 850 Hz.
    EXPECT_NEAR(crossingsPerSecond(sweep, 0, tenth, 44100), 440 * std::pow(2.0, 0.05), 15);
    EXPECT_NEAR(crossingsPerSecond(sweep, n - tenth, n, 44100), 880 * std::pow(2.0, -0.05), 15);
}

TEST(Synth, ValuesOutOfRangeAreTamed) {
    Synth synth(1); // clamped to 8000 Hz
    EXPECT_EQ(synth.sampleRate(), 8000);
    Tone t;
    t.wave = Waveform::Square;
    t.volume = 5.0f;
    t.frequency = 1e9f;
    t.held = -1.0f;
    t.duty = 2.0f;
    const auto s = synth.render(t);
    // A negative hold counts as none, which leaves just the release.
    EXPECT_EQ(s.size(), synth.samplesFor(t.envelope.release));
    EXPECT_LE(engine::peakLevel(s), 1.0f);
    t.frequency = std::nanf("");
    t.held = 0.1f;
    for (float v : synth.render(t)) ASSERT_FALSE(std::isnan(v));
}

TEST(Dsp, LowPassDampsHighPitchesMoreThanLowOnes) {
    const int rate = 44100;
    auto sine = [&](double hz) {
        std::vector<float> s(rate / 2);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
        return s;
    };
    auto low = sine(200), high = sine(8000);
    engine::lowPass(low, 1000, rate);
    engine::lowPass(high, 1000, rate);
    // The first 2000 samples, about 45 ms, are skipped to let the filter settle. Against the 0.707
    // of the untouched sines, the low one must keep about 85% and the high one at most 14%.
    EXPECT_GT(rms(low, 2000, low.size()), 0.6);
    EXPECT_LT(rms(high, 2000, high.size()), 0.1);
}

TEST(Dsp, SoftClipKeepsQuietSamplesAndBendsLoudOnesUnderOne) {
    // With the knee at 0.7, the first three values lie under it, -0.69 only just, and must come
    // back bit for bit.
    std::vector<float> s{0.0f, 0.3f, -0.69f, 0.8f, 1.5f, -4.0f, 100.0f};
    const auto before = s;
    engine::softClip(s, 0.7f);
    EXPECT_EQ(s[0], before[0]);
    EXPECT_EQ(s[1], before[1]);
    EXPECT_EQ(s[2], before[2]);
    for (std::size_t i = 3; i < s.size(); ++i) {
        EXPECT_LT(std::fabs(s[i]), std::fabs(before[i])) << i;
        // Allows exactly 1, since a curve that closes in on 1 can round to it in float for an
        // input like 100.
        EXPECT_LE(std::fabs(s[i]), 1.0f) << i;
        EXPECT_EQ(std::signbit(s[i]), std::signbit(before[i])) << i;
    }
    EXPECT_LT(s[3], s[4]) << "louder stays louder";
}

TEST(Dsp, MixIntoGrowsTheBufferAndAdds) {
    std::vector<float> into{0.1f, 0.1f};
    // Mixes three samples in at offset 1 with gain 0.5, so the buffer grows to 1 + 3 = 4. Index 1
    // becomes 0.1 + 0.25, and index 3 shows that the added space starts at 0.
    engine::mixInto(into, {0.5f, 0.5f, 0.5f}, 1, 0.5f);
    ASSERT_EQ(into.size(), 4u);
    EXPECT_FLOAT_EQ(into[0], 0.1f);
    EXPECT_FLOAT_EQ(into[1], 0.35f);
    EXPECT_FLOAT_EQ(into[3], 0.25f);
}

TEST(Dsp, MidiNumbersAreEqualTempered) {
    EXPECT_FLOAT_EQ(engine::midiToFrequency(69), 440.0f);
    EXPECT_FLOAT_EQ(engine::midiToFrequency(81), 880.0f);
    // Nine semitones below 69: 440 * 2^(-9/12).
    EXPECT_NEAR(engine::midiToFrequency(60), 261.626f, 0.001f);
}

class SequenceRender : public testing::Test {
protected:
    Synth synth{8000}; // small buffers, easy sample arithmetic
    Instrument lead{.wave = Waveform::Square, .envelope = {0.005f, 0.05f, 0.8f, 0.1f}, .volume = 0.5f};
    Sequence tune{120}; // half a second a beat: 4000 samples
};

TEST_F(SequenceRender, NotesLandOnTheirBeats) {
    // The reference is kept so the same track can be extended after a first render.
    auto& track = tune.track(lead).rest(1).note(69, 1);
    // Held for 0.9 of its beat, then released: the release runs past the written length.
    EXPECT_EQ(tune.render(synth).size(), synth.samplesFor(0.5 + 0.45 + 0.1));
    track.rest(1);
    const auto s = tune.render(synth);
    ASSERT_EQ(s.size(), 12000u) << "a trailing rest is kept";
    EXPECT_EQ(rms(s, 0, 4000), 0.0) << "the rest";
    // The note starts at sample 4000 and is held 0.45 s, 3600 samples, so this stretch stops where
    // the release begins.
    EXPECT_GT(rms(s, 4000, 7600), 0.3);
    EXPECT_NEAR(crossingsPerSecond(s, 4100, 7500, 8000), 440, 10);
    EXPECT_EQ(tune.lengthBeats(), 3.0f);
}

TEST_F(SequenceRender, LoudOverlappingTracksStayWithinRange) {
    Instrument loud = lead;
    loud.volume = 1.0f;
    // Several full-volume notes sound at once across the three tracks, so a plain sum would go far
    // beyond 1.
    tune.track(loud).chord({60, 64, 67, 72}, 2).chord({62, 65, 69}, 2);
    tune.track(loud).note(36, 4);
    loud.wave = Waveform::Noise;
    tune.track(loud).note(100, 4);
    const auto s = tune.render(synth);
    EXPECT_LE(engine::peakLevel(s), 1.0f);
    EXPECT_GT(engine::peakLevel(s), 0.7f) << "still loud";
}

TEST_F(SequenceRender, LoopIsExactlyItsBeatsLongWithTheLastReleaseWrappedToTheStart) {
    lead.envelope.release = 0.25f; // runs half a beat past the end
    // The three beats of rest keep the loop's start silent, so whatever is found there can only be
    // the wrapped tail.
    tune.track(lead).rest(3).note(69, 1, 1.0f);
    const auto once = tune.render(synth);
    const auto loop = tune.render(synth, /*loop*/ true);
    ASSERT_EQ(loop.size(), 16000u);
    EXPECT_GT(once.size(), loop.size());
    // The tail beyond the loop is added at its start instead of being cut off.
    for (std::size_t i = 0; i < once.size() - loop.size(); ++i) ASSERT_FLOAT_EQ(loop[i], once[16000 + i]) << i;
    EXPECT_EQ(loop, tune.render(synth, true)) << "deterministic";

    // Two beats are 8000 samples. The note on beat 3 must be dropped, not folded back into the
    // loop as its release would be.
    const auto shorter = tune.render(synth, true, 2);
    EXPECT_EQ(shorter.size(), 8000u);
    EXPECT_EQ(engine::peakLevel(shorter), 0.0f) << "the note starts after a 2-beat loop ends";
}

TEST_F(SequenceRender, EmptyAndDegenerateSequencesRenderNothing) {
    EXPECT_TRUE(tune.render(synth).empty());
    EXPECT_TRUE(tune.render(synth, true).empty());
    // Negative lengths must not move the track's end backwards, so the total stays 0.
    tune.track(lead).note(69, -1).rest(-2);
    EXPECT_EQ(tune.lengthBeats(), 0.0f);
    EXPECT_TRUE(tune.render(synth).empty());
    EXPECT_EQ(Sequence(0).bpm(), 1.0f);
    // NaN fails every ordering comparison, so a range clamp alone would let it through; it gets a
    // normal tempo instead.
    EXPECT_EQ(Sequence(std::nanf("")).bpm(), 120.0f);
}

} // namespace
