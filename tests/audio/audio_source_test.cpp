/*
 * Checks how audio sources, the audio system and its backend work together while a world runs
 * frames. The silent backend makes no sound but keeps the state of each voice, so the tests read
 * from it the volume, pitch, loop flag and clip that a source passed on. Running frames moves the
 * sounds forward, so a sound ends only after enough of them. The last test runs a source in a
 * world with no audio system.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

#include "ClipHelpers.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/World.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::SilentBackend;
using engine::World;

namespace {

// Counts the log lines that contain the text; a line with the text twice counts once.
std::size_t linesMentioning(const engine::Log& log, const std::string& text) {
    const auto& lines = log.lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// A world with a silent audio system.
class AudioWorld : public testing::Test {
protected:
    AudioWorld() {
        world.log().setEchoToStderr(false);
        audio = &world.addSystem(AudioSystem::createSilent(world.log()));
        // The cast gives null for another kind of backend. The first test asserts against that;
        // the others use the pointer unchecked.
        backend = dynamic_cast<SilentBackend*>(&audio->backend());
    }

    AudioSource& speaker(std::shared_ptr<AudioClip> clip, engine::SceneObject* parent = nullptr) {
        return world.createObject("speaker", parent).addComponent<AudioSource>(std::move(clip));
    }
    void frames(int n, float seconds = 0.02f) {
        for (int i = 0; i < n; ++i) world.runFrame(seconds);
    }
    // The first voice holding the clip (each test gives every source a clip of its own).
    const SilentBackend::VoiceState& voiceWith(const std::shared_ptr<AudioClip>& clip) {
        // Voice ids are probed from 1 to 99, and ids without a voice are skipped. When nothing
        // matches, the throw fails the test, since there is no state to return a reference to.
        for (engine::VoiceId id = 1; id < 100; ++id)
            if (auto* v = backend->state(id); v && v->clip == clip) return *v;
        throw std::runtime_error("no voice has the clip");
    }

    World world;
    AudioSystem* audio = nullptr;
    SilentBackend* backend = nullptr;
};

TEST_F(AudioWorld, DefaultSilentSystemUsesTheSilentBackend) {
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(audio->backend().silent());
    EXPECT_EQ(world.system<AudioSystem>(), audio);
}

TEST_F(AudioWorld, PlayStopAndIsPlaying) {
    auto& s = speaker(audio_test::sineClip(0.5));
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

// The backend runs on real frame time, so a paused game (time scale 0) still ends its sounds.
TEST_F(AudioWorld, HalfSecondClipEndsAfterHalfASecondOfFramesEvenWhenPaused) {
    for (float scale : {1.0f, 0.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << scale);
        world.time().setTimeScale(scale);
        // A new source for each time scale, so each sound starts from its beginning.
        auto& s = speaker(audio_test::sineClip(0.5));
        s.play();
        // 29 frames of 1/60 s are about 0.483 s, just short of the clip's end; the 30th brings it
        // to 0.5 s.
        frames(29, 1.0f / 60);
        EXPECT_TRUE(s.isPlaying());
        frames(1, 1.0f / 60);
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST_F(AudioWorld, LoopingSourceKeepsPlaying) {
    auto& s = speaker(audio_test::sineClip(0.5));
    s.setLoop(true);
    s.play();
    // 200 frames of 0.02 s are 4 s, eight times the clip's length.
    frames(200);
    EXPECT_TRUE(s.isPlaying());
    s.setLoop(false);
    // 26 frames are 0.52 s, longer than the whole clip, so the sound ends wherever the loop stood
    // when looping was turned off.
    frames(26);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioWorld, VolumeAndPitchAreClampedAndReachTheVoiceBeforeAndAfterPlay) {
    auto& before = speaker(audio_test::sineClip(0.5));
    // Set before play(), the values have to be kept by the source and handed to the voice when it
    // starts. The second source below covers the other path, where each setter must reach a voice
    // that is already playing.
    before.setVolume(-2.0f);
    before.setPitch(100.0f);
    EXPECT_EQ(before.volume(), 0.0f) << "below 0 is silence";
    EXPECT_EQ(before.pitch(), engine::AudioBackend::maxPitch);
    before.play();
    EXPECT_EQ(voiceWith(before.clip()).volume, 0.0f);
    EXPECT_EQ(voiceWith(before.clip()).pitch, engine::AudioBackend::maxPitch);

    auto& after = speaker(audio_test::sineClip(0.5));
    after.play();
    after.setVolume(1.5f);
    after.setPitch(0.5f);
    after.setLoop(true);
    EXPECT_EQ(after.volume(), 1.0f);
    EXPECT_EQ(voiceWith(after.clip()).volume, 1.0f);
    EXPECT_EQ(voiceWith(after.clip()).pitch, 0.5f);
    EXPECT_TRUE(voiceWith(after.clip()).loop);
}

TEST_F(AudioWorld, RemovingTheObjectStopsAndFreesItsVoice) {
    auto& parent = world.createObject("car");
    auto& own = parent.addComponent<AudioSource>(audio_test::sineClip(1.0));
    auto& child = speaker(audio_test::sineClip(1.0), &parent);
    own.setLoop(true);
    own.play();
    child.play();
    ASSERT_EQ(backend->voiceCount(), 2u);
    world.remove(parent);
    EXPECT_EQ(backend->voiceCount(), 0u) << "the child's source goes with its parent";
    // The source is still used after the removal and before the next frame, so the test relies on
    // the component outliving remove().
    EXPECT_FALSE(own.isPlaying());
    own.play(); // a removed source stays silent
    EXPECT_EQ(backend->voiceCount(), 0u);
    frames(2);
}

TEST_F(AudioWorld, DeactivationStopsAndPlayOnStartResumesOnReactivation) {
    auto& hum = speaker(audio_test::sineClip(0.5));
    hum.setLoop(true);
    hum.setPlayOnStart(true);
    auto& horn = speaker(audio_test::sineClip(0.5));
    horn.setLoop(true);
    horn.play();
    frames(1);
    ASSERT_TRUE(hum.isPlaying()) << "played on start";

    // Two ways to fall silent are tried: the whole object made inactive, and only the component
    // disabled.
    hum.object().setActive(false);
    horn.setEnabled(false);
    EXPECT_FALSE(hum.isPlaying());
    EXPECT_FALSE(horn.isPlaying());
    horn.play();
    EXPECT_FALSE(horn.isPlaying()) << "a disabled source does not play";

    // No frame runs between here and the checks, so hum must start again within the setActive call
    // itself.
    hum.object().setActive(true);
    horn.setEnabled(true);
    EXPECT_TRUE(hum.isPlaying());
    EXPECT_FALSE(horn.isPlaying()) << "without playOnStart it waits for play()";
}

TEST_F(AudioWorld, NewClipStopsTheSoundAndPlaysNext) {
    auto& s = speaker(audio_test::sineClip(0.5));
    s.play();
    s.setClip(audio_test::sineClip(0.1));
    EXPECT_FALSE(s.isPlaying());
    s.play();
    // Five frames are 0.1 s: enough for the new clip, while the old 0.5 s one would still be
    // playing.
    frames(5);
    EXPECT_FALSE(s.isPlaying()) << "the new 0.1 s clip ended";
}

TEST_F(AudioWorld, UnplayableClipIsLoggedOnceAndStaysSilent) {
    // Three samples in stereo leave half a frame, which makes the clip unplayable.
    auto broken = std::make_shared<AudioClip>("broken-crash", std::vector<float>{0.5f, 0.5f, 0.5f}, 44100, 2);
    auto& a = speaker(broken);
    auto& b = speaker(broken);
    a.play();
    b.play();
    a.play();
    audio->playOneShot(broken);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
    // One line in total for two sources, a repeated play() and a one-shot on the system, so the
    // report is per clip and not per source or call.
    EXPECT_EQ(linesMentioning(world.log(), "broken-crash"), 1u);
}

TEST_F(AudioWorld, OneShotsOverlapAndFreeTheirVoicesWhenDone) {
    auto bling = audio_test::sineClip(0.1);
    auto& s = speaker(audio_test::sineClip(0.5));
    s.setVolume(0.5f);
    // Each one-shot gets a voice of its own even though all three share one clip, so none cuts off
    // another.
    for (int i = 0; i < 3; ++i) s.playOneShot(bling, 0.5f);
    EXPECT_EQ(audio->oneShotCount(), 3u);
    EXPECT_EQ(voiceWith(bling).volume, 0.25f) << "the source's volume times the scale";
    // Four frames are 0.08 s of the 0.1 s clip; the fifth ends all three together.
    frames(4);
    EXPECT_EQ(audio->oneShotCount(), 3u);
    frames(1);
    EXPECT_EQ(audio->oneShotCount(), 0u);
    EXPECT_EQ(backend->voiceCount(), 0u) << "the source never played, so it holds no voice";
}

TEST_F(AudioWorld, MasterVolumeIsClamped) {
    audio->setMasterVolume(4.0f);
    EXPECT_EQ(audio->masterVolume(), 1.0f);
    audio->setMasterVolume(0.25f);
    EXPECT_EQ(backend->masterVolume(), 0.25f);
}

// Volume, pitch and loop are still stored, and volume is still clamped from 3 to 1, although there
// is no voice to pass them to. Neither playOnStart nor the explicit calls may fail for lack of a
// system.
TEST(AudioWithoutSystem, SourceKeepsItsStateAndMakesNoSound) {
    World world;
    world.log().setEchoToStderr(false);
    auto clip = audio_test::sineClip(0.5);
    auto& s = world.createObject("speaker").addComponent<AudioSource>(clip, /*playOnStart*/ true);
    s.setVolume(3.0f);
    s.setPitch(0.5f);
    s.setLoop(true);
    s.play();
    s.playOneShot(clip);
    for (int i = 0; i < 10; ++i) world.runFrame(0.1f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.volume(), 1.0f);
    EXPECT_EQ(s.pitch(), 0.5f);
    EXPECT_TRUE(s.loop());
    EXPECT_EQ(s.clip(), clip);
    // Stopping, removing and one more frame must also work when there is no voice to free.
    s.stop();
    world.remove(s.object());
    world.runFrame(0.1f);
}

} // namespace
