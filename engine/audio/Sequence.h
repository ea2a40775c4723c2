#pragma once
// A note sequencer for the game's tunes: tracks of notes at a tempo, rendered with a Synth.
//
//   Sequence tune(140);
//   tune.track({.wave = Waveform::Square, .volume = 0.25f}).note(72, 0.5f).note(76, 0.5f).rest(1);
//   tune.track({.wave = Waveform::Triangle, .volume = 0.4f}).note(48, 2);
//   auto music = tune.renderClip("tune", synth, /*loop*/ true);
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace engine {

// How a track's notes sound.
struct Instrument {
    Waveform wave = Waveform::Square;
    Envelope envelope{0.005f, 0.08f, 0.6f, 0.08f};
    float volume = 0.3f; // peak level of a note at velocity 1
    float duty = 0.5f;   // square waves
    float cutoff = 0.0f; // low-pass in Hz; 0: none
    float gate = 0.9f;   // part of each note's length held before its release (0..1)
};

class Sequence {
public:
    // A note: when it starts and how long it lasts, in beats.
    struct Note {
        float beat = 0;
        float beats = 0;
        float frequency = 0;
        float velocity = 1;
    };

    // One instrument's line of notes, written one after another.
    class Track {
    public:
        explicit Track(const Instrument& instrument) : m_instrument(instrument) {}
        // A note by MIDI number (60 = middle C) lasting the given beats.
        Track& note(float midi, float beats, float velocity = 1.0f);
        // A note by frequency in Hz.
        Track& tone(float hz, float beats, float velocity = 1.0f);
        // Several notes starting together; the track moves on by beats.
        Track& chord(std::initializer_list<float> midi, float beats, float velocity = 1.0f);
        Track& rest(float beats);
        // Beats written so far.
        float lengthBeats() const { return m_cursor; }
        const Instrument& instrument() const { return m_instrument; }
        const std::vector<Note>& notes() const { return m_notes; }

    private:
        void add(float hz, float beats, float velocity);

        Instrument m_instrument;
        std::vector<Note> m_notes;
        float m_cursor = 0;
    };

    // Tempo in beats per minute, clamped to 1..1000.
    explicit Sequence(float bpm);
    float bpm() const { return m_bpm; }
    double secondsPerBeat() const { return 60.0 / m_bpm; }

    // A new track; the reference stays valid as more tracks are added.
    Track& track(const Instrument& instrument);
    const std::deque<Track>& tracks() const { return m_tracks; }
    // Length of the longest track in beats.
    float lengthBeats() const;

    // Every track mixed and gently soft-clipped. Not looping: lengthBeats() long, or longer if a
    // release runs on past that.
    // Looping: exactly loopBeats long (0: lengthBeats()), with releases that run past the end
    // wrapped to the start so the loop joins without a gap or click; notes starting at or after
    // the end are left out.
    std::vector<float> render(const Synth& synth, bool loop = false, float loopBeats = 0) const;
    // The same as a clip.
    std::shared_ptr<AudioClip> renderClip(std::string name, const Synth& synth, bool loop = false,
                                          float loopBeats = 0) const;

private:
    float m_bpm;
    std::deque<Track> m_tracks;
};

} // namespace engine
