/*
 * Covers audio clips made from samples at once and clips whose samples a maker function supplies
 * later. The first group checks the frame arithmetic, the conversion to and from 16-bit PCM, and
 * that bad input gives an empty clip with a reason. The second checks when the maker runs: a
 * question that needs the samples or their length triggers it, while the name and playable() do
 * not. prepare() moves that work to another thread, and later questions wait for it. The last test
 * shows how the silent backend uses such clips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"

using engine::AudioClip;

TEST(AudioClip, DurationFollowsFramesAndRate) {
    // Duration is samples / channels / rate: 8000 stereo samples are 4000 frames, which at 8000 Hz
    // last 0.5 s.
    struct Case { std::size_t samples; int rate; int channels; std::size_t frames; double seconds; };
    const Case cases[] = {
        {22050, 44100, 1, 22050, 0.5},
        {24000, 48000, 1, 24000, 0.5},
        {8000, 8000, 2, 4000, 0.5}, // stereo: two samples a frame
        {1, 11025, 1, 1, 1.0 / 11025},
    };
    for (const Case& c : cases) {
        AudioClip clip("c", std::vector<float>(c.samples, 0.1f), c.rate, c.channels);
        SCOPED_TRACE(testing::Message() << c.samples << " samples at " << c.rate << " Hz, " << c.channels << " ch");
        EXPECT_TRUE(clip.playable()) << clip.problem();
        EXPECT_EQ(clip.frameCount(), c.frames);
        EXPECT_DOUBLE_EQ(clip.duration(), c.seconds);
    }
}

// Full scale is 32768 in both directions, so -32768 becomes exactly -1 and 32767 stays just below
// 1. Scaling back by 32767 would turn 32767 into 32766 and break the round trip.
TEST(AudioClip, Pcm16RoundTripsUnchanged) {
    const std::vector<std::int16_t> pcm{0, 1, -1, 12345, -12345, 32767, -32768};
    auto clip = AudioClip::fromPcm16("pcm", pcm, 22050);
    ASSERT_TRUE(clip->playable());
    EXPECT_FLOAT_EQ(clip->samples()[5], 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ(clip->samples()[6], -1.0f);
    EXPECT_EQ(clip->toPcm16(), pcm);
}

TEST(AudioClip, FloatsOutOfRangeClipOnTheWayToPcmAndNanIsSilence) {
    AudioClip clip("loud", {2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f}, 44100);
    const auto pcm = clip.toPcm16();
    // The 16-bit range is not symmetric, so 2.0 stops at 32767 and -3.0 at -32768, while 0.5 gives
    // half of 32768.
    EXPECT_EQ(pcm[0], 32767);
    EXPECT_EQ(pcm[1], -32768);
    EXPECT_EQ(pcm[2], 0);
    EXPECT_EQ(pcm[3], 16384);
}

TEST(AudioClip, BadInputMakesAnEmptyClipThatSaysWhy) {
    struct Case { const char* what; std::size_t samples; int rate; int channels; };
    // Each case breaks one rule. 600 samples divide evenly into six channels, so there it is the
    // channel count that is refused; 101 samples in stereo leave one without its partner.
    const Case cases[] = {
        {"no samples", 0, 44100, 1},
        {"zero rate", 100, 0, 1},
        {"negative rate", 100, -44100, 1},
        {"absurd rate", 100, 10'000'000, 1},
        {"no channels", 100, 44100, 0},
        {"surround", 600, 44100, 6},
        {"half a stereo frame", 101, 44100, 2},
    };
    for (const Case& c : cases) {
        AudioClip clip("bad", std::vector<float>(c.samples, 0.2f), c.rate, c.channels);
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(clip.playable());
        EXPECT_FALSE(clip.problem().empty());
        EXPECT_EQ(clip.frameCount(), 0u);
        EXPECT_EQ(clip.duration(), 0.0);
        EXPECT_TRUE(clip.toPcm16().empty());
    }
}

TEST(AudioClip, IdsAreNeverShared) {
    AudioClip a("a", {0.1f}, 44100), b("a", {0.1f}, 44100);
    // Name, samples and rate are equal here, so an id cannot be derived from the contents.
    EXPECT_NE(a.id(), b.id());
}

// ---------------------------------------------------------------- clips made later

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/audio/SilentBackend.h"

namespace {

TEST(LaterClip, IsMadeOnceWhenFirstNeededAndCountsAsPlayableBefore) {
    // Atomic because a maker may run on another thread, as the next test shows.
    std::atomic<int> made{0};
    auto clip = engine::AudioClip::later("tone", [&] {
        ++made;
        return engine::AudioClip::fromFloat("tone", std::vector<float>(4410, 0.25f), 44100);
    });
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_TRUE(clip->playable());
    EXPECT_FALSE(clip->ready());
    EXPECT_EQ(made, 0);
    // Asking for the length runs the maker: 4410 frames at 44100 Hz are 0.1 s. The calls after it
    // reuse the result, so the count stays at one.
    EXPECT_DOUBLE_EQ(clip->duration(), 0.1);
    EXPECT_TRUE(clip->ready());
    EXPECT_EQ(clip->samples().size(), 4410u);
    EXPECT_EQ(clip->toPcm16().size(), 4410u);
    EXPECT_EQ(made, 1);
}

TEST(LaterClip, PrepareMakesItOnAWorkerThread) {
    const auto caller = std::this_thread::get_id();
    // Written by the worker and read here only after frameCount() has waited for it; reading it
    // earlier would be a data race.
    std::thread::id maker;
    auto clip = engine::AudioClip::later("tone", [&] {
        maker = std::this_thread::get_id();
        return engine::AudioClip::fromFloat("tone", std::vector<float>(100, 0.5f), 1000, 2);
    });
    clip->prepare();
    clip->prepare(); // once is enough
    EXPECT_EQ(clip->frameCount(), 50u); // waits for the worker
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NE(maker, caller);
}

TEST(LaterClip, AMakerThatFailsGivesAnEmptyClipWithAProblem) {
    auto throws = engine::AudioClip::later("bad", []() -> std::shared_ptr<engine::AudioClip> { throw std::runtime_error("no"); });
    auto nothing = engine::AudioClip::later("none", [] { return std::shared_ptr<engine::AudioClip>(); });
    auto broken = engine::AudioClip::later("rate", [] { return engine::AudioClip::fromFloat("rate", {0.1f}, 0); });
    // The makers fail in three ways: by throwing, by returning null and by returning an unplayable
    // clip. frameCount() is asked first because it runs the maker; before that, playable() still
    // answers true.
    for (auto* c : {&throws, &nothing, &broken}) {
        EXPECT_EQ((*c)->frameCount(), 0u) << (*c)->name();
        EXPECT_FALSE((*c)->playable()) << (*c)->name();
    }
}

// A loop can go on without a known length, but a one-shot needs its length to end. So the effect
// gets made during the updates and the music does not.
TEST(LaterClip, SilentBackendLoopsItWithoutMakingItButEndsAOneShotOnTime) {
    engine::SilentBackend backend;
    const engine::VoiceId loop = backend.createVoice(), once = backend.createVoice();
    auto music = engine::AudioClip::later("music", [] { return engine::AudioClip::fromFloat("music", std::vector<float>(1000, 0.1f), 1000); });
    auto effect = engine::AudioClip::later("fx", [] { return engine::AudioClip::fromFloat("fx", std::vector<float>(100, 0.1f), 1000); });
    backend.setClip(loop, music);
    backend.setLoop(loop, true);
    backend.play(loop);
    backend.setClip(once, effect);
    backend.play(once);
    for (int i = 0; i < 20; ++i) backend.update(0.01f);
    EXPECT_TRUE(backend.isPlaying(loop));
    EXPECT_FALSE(music->ready());
    EXPECT_FALSE(backend.isPlaying(once)); // 0.1 s long: over after 0.2 s
    EXPECT_TRUE(effect->ready());
    // Once made by anyone, the loop wraps again.
    EXPECT_DOUBLE_EQ(music->duration(), 1.0);
    // With the 0.2 s from before, the loop has now run for about 1.2 s on a 1 s clip, so a
    // position below 1.0 means it wrapped.
    for (int i = 0; i < 100; ++i) backend.update(0.01f);
    EXPECT_LT(backend.state(loop)->position, 1.0);
}

} // namespace
