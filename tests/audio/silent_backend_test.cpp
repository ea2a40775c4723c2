/*
 * Checks how a backend moves its voices through their clips by the seconds handed to update, and
 * how it treats commands and values it cannot use. Each test gets a fresh backend with one voice,
 * normally starts a clip on it and passes time in fixed frames. The checks then look at whether
 * the voice still plays and where it stands in the clip. No real clock is involved, so the frame
 * counts in the tests can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ClipHelpers.h"
#include "engine/audio/SilentBackend.h"

using engine::AudioClip;
using engine::SilentBackend;
using engine::VoiceId;

namespace {

class SilentVoice : public testing::Test {
protected:
    SilentBackend backend;
    // Must stay below backend: members are initialised in the order they are declared, and this
    // one calls into it.
    VoiceId voice = backend.createVoice();

    // Sets loop and pitch on every call, so a second use in the same test inherits neither. Play
    // comes last because it does nothing on a voice without a clip.
    void playClip(double seconds, bool loop = false, float pitch = 1.0f) {
        backend.setClip(voice, audio_test::sineClip(seconds));
        backend.setLoop(voice, loop);
        backend.setPitch(voice, pitch);
        backend.play(voice);
    }
    void advance(int frames, float seconds) {
        for (int i = 0; i < frames; ++i) backend.update(seconds);
    }
};

TEST_F(SilentVoice, PlaysOnlyWithAClipAndStopsOnRequest) {
    backend.play(voice);
    EXPECT_FALSE(backend.isPlaying(voice)) << "nothing to play";
    playClip(0.5);
    EXPECT_TRUE(backend.isPlaying(voice));
    backend.stop(voice);
    EXPECT_FALSE(backend.isPlaying(voice));
    advance(10, 0.1f);
    EXPECT_FALSE(backend.isPlaying(voice)) << "a stopped voice stays stopped";
}

// Frame times that do not add up exactly in float still end the clip on the frame that reaches it.
TEST_F(SilentVoice, NonLoopingClipEndsOnTheFrameThatReachesItsLength) {
    struct Case { float frame; int framesToEnd; };
    // The count is the clip's 0.5 s divided by the frame, rounded up: 0.3 s frames stand at 0.3
    // after one and pass the end on the second. As a float 0.02 is slightly too small, so 25 of
    // them sum to just under 0.5 and a strict comparison would take a 26th.
    const Case cases[] = {{1.0f / 60, 30}, {0.02f, 25}, {0.1f, 5}, {1.0f / 30, 15}, {0.5f, 1}, {0.3f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frames of " << c.frame << " s");
        playClip(0.5);
        // Stops one frame short to check both sides of the end; for the 0.5 s frame that means no
        // update at all.
        advance(c.framesToEnd - 1, c.frame);
        EXPECT_TRUE(backend.isPlaying(voice));
        advance(1, c.frame);
        EXPECT_FALSE(backend.isPlaying(voice));
    }
}

TEST_F(SilentVoice, APausedDeviceHoldsEveryVoiceWhereItIs) {
    playClip(0.5);
    advance(10, 0.02f);
    backend.pauseDevice();
    // Pauses are not counted: the single resume below undoes both.
    backend.pauseDevice();
    EXPECT_TRUE(backend.devicePaused());
    advance(100, 0.02f); // far past the clip's end
    EXPECT_TRUE(backend.isPlaying(voice));
    EXPECT_NEAR(backend.state(voice)->position, 0.2, 1e-6);
    backend.resumeDevice();
    EXPECT_FALSE(backend.devicePaused());
    // From 0.2 s, 14 frames lead to 0.48 and the 15th reaches 0.5.
    advance(14, 0.02f);
    EXPECT_TRUE(backend.isPlaying(voice));
    advance(1, 0.02f);
    EXPECT_FALSE(backend.isPlaying(voice)) << "the rest of the clip plays after the resume";
}

TEST_F(SilentVoice, PitchChangesHowLongTheClipLasts) {
    playClip(0.5, false, 2.0f);
    // Each frame moves the position by 0.04 s, so 12 frames reach 0.48 and the 13th passes 0.5.
    advance(12, 0.02f);
    EXPECT_TRUE(backend.isPlaying(voice));
    advance(1, 0.02f);
    EXPECT_FALSE(backend.isPlaying(voice)) << "twice the speed: 0.25 s";
}

TEST_F(SilentVoice, LoopKeepsPlayingAndWrapsItsPosition) {
    playClip(0.5, true);
    // Three seconds are six whole passes, so rounding may leave the position just after 0 or just
    // before 0.5; hence only its range is checked.
    advance(180, 1.0f / 60);
    EXPECT_TRUE(backend.isPlaying(voice));
    const double pos = backend.state(voice)->position;
    EXPECT_GE(pos, 0.0);
    EXPECT_LT(pos, 0.5);
    backend.setLoop(voice, false); // the current pass still ends on time
    advance(30, 1.0f / 60);
    EXPECT_FALSE(backend.isPlaying(voice));
}

TEST_F(SilentVoice, PlayRestartsFromTheBeginning) {
    playClip(0.5);
    // 0.4 s in; without the restart the next 24 frames would run past the end.
    advance(20, 0.02f);
    backend.play(voice);
    advance(24, 0.02f);
    EXPECT_TRUE(backend.isPlaying(voice)) << "0.48 s into the restarted clip";
}

TEST_F(SilentVoice, NewClipStopsTheOldOne) {
    playClip(0.5);
    backend.setClip(voice, audio_test::sineClip(0.2));
    EXPECT_FALSE(backend.isPlaying(voice));
}

TEST_F(SilentVoice, BadFrameTimesDoNotMoveVoices) {
    playClip(0.5);
    backend.update(-1.0f);
    // A NaN added to the position would stay there for good, and no comparison with the clip's
    // length would ever end the voice.
    backend.update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(backend.isPlaying(voice));
    EXPECT_EQ(backend.state(voice)->position, 0.0);
}

TEST_F(SilentVoice, UnplayableClipNeverPlays) {
    // Unlike a voice without a clip, this one has a clip object, so a check for null alone would
    // let it play.
    backend.setClip(voice, std::make_shared<AudioClip>("broken", std::vector<float>{0.1f}, 0));
    backend.play(voice);
    EXPECT_FALSE(backend.isPlaying(voice));
}

TEST_F(SilentVoice, VolumeAndPitchAreClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float in, volume, pitch; };
    // The same input goes to both setters: volume is held to 0..1 and pitch to 0.01..10. NaN needs
    // a case of its own, as it compares false with both limits; it turns into volume 0 and pitch
    // 1.
    const Case cases[] = {
        {-0.5f, 0.0f, 0.01f}, {0.0f, 0.0f, 0.01f}, {0.25f, 0.25f, 0.25f},
        {1.0f, 1.0f, 1.0f},   {1.7f, 1.0f, 1.7f},  {50.0f, 1.0f, 10.0f},
        {nan, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set to " << c.in);
        backend.setVolume(voice, c.in);
        backend.setPitch(voice, c.in);
        EXPECT_EQ(backend.state(voice)->volume, c.volume);
        EXPECT_EQ(backend.state(voice)->pitch, c.pitch);
    }
    backend.setMasterVolume(3.0f);
    EXPECT_EQ(backend.masterVolume(), 1.0f);
}

TEST_F(SilentVoice, DestroyedAndUnknownVoicesAreIgnored) {
    playClip(0.5);
    backend.destroyVoice(voice);
    EXPECT_EQ(backend.voiceCount(), 0u);
    EXPECT_FALSE(backend.isPlaying(voice));
    for (VoiceId id : {voice, VoiceId{0}, VoiceId{999}}) {
        backend.play(id);
        backend.setVolume(id, 0.5f);
        backend.stop(id);
        EXPECT_FALSE(backend.isPlaying(id));
        // Callers get null for a voice that is gone, so the pointer has to be checked wherever the
        // voice may have been destroyed.
        EXPECT_EQ(backend.state(id), nullptr);
    }
    EXPECT_NE(backend.createVoice(), voice) << "ids are not reused";
}

} // namespace
