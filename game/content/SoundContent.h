#pragma once
// The game's sounds and music, synthesised when first needed (kept for the process).
#include <memory>

namespace engine { class AudioClip; }

namespace game::content {

std::shared_ptr<engine::AudioClip> coinClip();     // "snd_coin": a short bright bling
std::shared_ptr<engine::AudioClip> pointClip();    // "snd_point": a rising chime
std::shared_ptr<engine::AudioClip> failClip();     // "snd_fail": the crash
std::shared_ptr<engine::AudioClip> cutClip();      // "snd_cut": the scissors' snip
std::shared_ptr<engine::AudioClip> warnClip();     // "snd_warn": two beeps, the car nearing its own tail
std::shared_ptr<engine::AudioClip> drumRollClip(); // "snd_drum_roll": the draw's quickening roll and crash
std::shared_ptr<engine::AudioClip> musicClip();    // "snd_music_main": the looping tune (30 s or more)

// Starts synthesising every sound on worker threads, for a run with a sound device: they are
// ready by the time the first one plays. A silent run does not call it and makes none of them
// unless something needs their samples or length. A build without threads (QUORVANE_NO_THREADS)
// starts nothing here: its loop calls prepareNextSound() in idle time instead.
void prepareSounds();
// Makes the next sound not made yet, now; false when every one is ready. The shortest first, the
// music last, so one call is at most one sound's synthesis.
bool prepareNextSound();

} // namespace game::content
