/*
 * Collects notes placed in beats and turns them into one sample buffer. Each track has a cursor:
 * notes and chords are stamped with it and then push it on, while a rest only pushes it. render
 * converts beats to seconds, has the synth make each note separately and adds it in at its start
 * sample.
 */
#include "engine/audio/Sequence.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A negative, infinite or NaN length counts as 0, so it cannot move a track's cursor backwards or
// spoil it.
float beatsOrZero(float beats) { return std::isfinite(beats) && beats > 0 ? beats : 0.0f; }
} // namespace

Sequence::Track& Sequence::Track::note(float midi, float beats, float velocity) {
    add(midiToFrequency(midi), beats, velocity);
    return *this;
}

Sequence::Track& Sequence::Track::tone(float hz, float beats, float velocity) {
    add(hz, beats, velocity);
    return *this;
}

Sequence::Track& Sequence::Track::chord(std::initializer_list<float> midi, float beats, float velocity) {
    const float length = beatsOrZero(beats);
    for (float m : midi) m_notes.push_back({m_cursor, length, midiToFrequency(m), velocity});
    m_cursor += length;
    return *this;
}

Sequence::Track& Sequence::Track::rest(float beats) {
    m_cursor += beatsOrZero(beats);
    return *this;
}

void Sequence::Track::add(float hz, float beats, float velocity) {
    const float length = beatsOrZero(beats);
    m_notes.push_back({m_cursor, length, hz, velocity});
    m_cursor += length;
}

Sequence::Sequence(float bpm) : m_bpm(std::isfinite(bpm) ? std::clamp(bpm, 1.0f, 1000.0f) : 120.0f) {}

Sequence::Track& Sequence::track(const Instrument& instrument) { return m_tracks.emplace_back(instrument); }

float Sequence::lengthBeats() const {
    float beats = 0;
    for (const Track& t : m_tracks) beats = std::max(beats, t.lengthBeats());
    return beats;
}

std::vector<float> Sequence::render(const Synth& synth, bool loop, float loopBeats) const {
    const double spb = secondsPerBeat();
    // At 120 bpm a beat is 0.5 s, so a loop of 8 beats at 44100 Hz is 4 s, or 176400 samples.
    const float loopLength = beatsOrZero(loopBeats) > 0 ? loopBeats : lengthBeats();
    const std::size_t loopSamples = synth.samplesFor(loopLength * spb);
    // Not looping, trailing rests count too: the buffer grows further only for releases.
    std::vector<float> out(loop ? loopSamples : synth.samplesFor(lengthBeats() * spb), 0.0f);
    // The wrap below takes a remainder by loopSamples, which must not be 0.
    if (loop && loopSamples == 0) return out;

    // Each sounding note gets the next seed, so noise notes differ while repeated renders match.
    std::uint32_t seed = 1;
    for (const Track& track : m_tracks) {
        const Instrument& ins = track.instrument();
        for (const Note& n : track.notes()) {
            // A note of 0 beats would otherwise still sound for its release.
            if (n.beats <= 0 || (loop && n.beat >= loopLength)) continue;
            Tone tone;
            tone.wave = ins.wave;
            tone.frequency = n.frequency;
            // Half a beat at 120 bpm with gate 0.9 is held for 0.225 s; the release follows and
            // may overlap the next note.
            tone.held = static_cast<float>(n.beats * spb * std::clamp(ins.gate, 0.0f, 1.0f));
            tone.volume = ins.volume * std::clamp(n.velocity, 0.0f, 1.0f);
            tone.duty = ins.duty;
            tone.cutoff = ins.cutoff;
            tone.envelope = ins.envelope;
            tone.seed = seed++;
            const std::vector<float> sound = synth.render(tone);
            const std::size_t start = synth.samplesFor(n.beat * spb);
            if (!loop) {
                mixInto(out, sound, start);
                continue;
            }
            // In a loop of 1000 samples, sample 150 of a note starting at 900 lands on 50. A sound
            // longer than the loop goes round again and adds to itself.
            for (std::size_t i = 0; i < sound.size(); ++i) out[(start + i) % loopSamples] += sound[i];
        }
    }
    softClip(out);
    return out;
}

std::shared_ptr<AudioClip> Sequence::renderClip(std::string name, const Synth& synth, bool loop,
                                                float loopBeats) const {
    return synth.makeClip(std::move(name), render(synth, loop, loopBeats));
}

} // namespace engine
