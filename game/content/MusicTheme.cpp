#include "game/content/MusicTheme.h"

#include <array>
#include <span>

#include "engine/audio/Sequence.h"
#include "engine/audio/Synth.h"
#include "game/content/MusicDrums.h"
#include "game/content/MusicShaping.h"

namespace game::content {

namespace {

using engine::Instrument;
using engine::Sequence;
using engine::Waveform;

constexpr float kBeatsPerBar = 4.0f;
constexpr int kBars = static_cast<int>(kMainThemeBeats / kBeatsPerBar);

// A chord: its bass notes (low and an octave up) and a close voicing for the pad.
struct Chord {
    float low, high;
    std::array<float, 3> voicing;
};
constexpr Chord kG{43, 55, {59, 62, 67}};
constexpr Chord kD{38, 50, {57, 62, 66}};
constexpr Chord kEm{40, 52, {59, 64, 67}};
constexpr Chord kC{36, 48, {60, 64, 67}};
constexpr Chord kAm{45, 57, {57, 60, 64}};

constexpr std::array<Chord, kBars> kProgression{
    kG, kD, kEm, kC, kG, kD, kEm, kC,     // the statement: I-V-vi-IV twice
    kEm, kC, kG, kD, kEm, kC, kAm, kD,    // the answer, ending on V so the loop resolves into I
};

// A melody step: a MIDI note (0: a rest) and its length in beats.
struct Step {
    float midi;
    float beats;
};

// Bars 1-8, then bars 9-16 (the answer climbs higher and moves in eighths more).
constexpr Step kMelody[] = {
    {71, 1}, {74, 1}, {79, 1.5f}, {78, 0.5f},
    {74, 1.5f}, {69, 0.5f}, {74, 1}, {78, 1},
    {79, 1}, {78, 0.5f}, {76, 0.5f}, {74, 1}, {71, 1},
    {72, 1}, {74, 0.5f}, {76, 0.5f}, {74, 2},
    {71, 1}, {74, 1}, {79, 1.5f}, {81, 0.5f},
    {83, 1.5f}, {81, 0.5f}, {78, 1}, {74, 1},
    {76, 1}, {79, 1}, {83, 1}, {81, 0.5f}, {79, 0.5f},
    {79, 1.5f}, {76, 0.5f}, {79, 2},
    // the answer
    {79, 1}, {78, 0.5f}, {79, 0.5f}, {83, 1}, {79, 1},
    {76, 1.5f}, {79, 0.5f}, {84, 1}, {83, 1},
    {83, 1}, {81, 0.5f}, {79, 0.5f}, {74, 1}, {79, 1},
    {78, 1.5f}, {76, 0.5f}, {74, 1}, {69, 1},
    {71, 0.5f}, {74, 0.5f}, {79, 0.5f}, {78, 0.5f}, {76, 1}, {79, 1},
    {84, 1}, {83, 0.5f}, {81, 0.5f}, {79, 1}, {76, 1},
    {76, 1}, {72, 0.5f}, {76, 0.5f}, {81, 1}, {79, 0.5f}, {76, 0.5f},
    {78, 1}, {81, 1}, {74, 1.5f}, {0, 0.5f}, // the rest lets the last tail die before the loop point
};
constexpr float kAnswerBeat = kMainThemeBeats / 2;

// Soft triangle lead; the answer adds a quiet sine an octave up, like a glockenspiel doubling.
constexpr Instrument kLead{Waveform::Triangle, {0.012f, 0.12f, 0.6f, 0.12f}, 0.16f, 0.5f, 3500.0f, 0.85f};
constexpr Instrument kBell{Waveform::Sine, {0.004f, 0.25f, 0.15f, 0.15f}, 0.05f, 0.5f, 0.0f, 0.8f};
// Slow-attack pad, one voice per chord note.
constexpr Instrument kPad{Waveform::Triangle, {0.12f, 0.4f, 0.6f, 0.3f}, 0.05f, 0.5f, 1400.0f, 0.92f};
constexpr Instrument kBass{Waveform::Triangle, {0.006f, 0.15f, 0.7f, 0.06f}, 0.22f, 0.5f, 0.0f, 0.8f};
// Plucked eighths in the answer: a saw with its edge taken off (a narrow square would add DC).
constexpr Instrument kArp{Waveform::Saw, {0.003f, 0.12f, 0.0f, 0.06f}, 0.035f, 0.5f, 1800.0f, 0.7f};

void writeMelody(Sequence& tune) {
    Sequence::Track& lead = tune.track(kLead);
    Sequence::Track& bell = tune.track(kBell);
    bell.rest(kAnswerBeat);
    for (const Step& s : kMelody) {
        const bool inAnswer = lead.lengthBeats() >= kAnswerBeat;
        if (s.midi > 0) lead.note(s.midi, s.beats);
        else lead.rest(s.beats);
        if (!inAnswer) continue;
        if (s.midi > 0) bell.note(s.midi + 12, s.beats);
        else bell.rest(s.beats);
    }
}

void writeHarmony(Sequence& tune) {
    Sequence::Track& bass = tune.track(kBass);
    Sequence::Track& arp = tune.track(kArp);
    std::array<Sequence::Track*, 3> pad{&tune.track(kPad), &tune.track(kPad), &tune.track(kPad)};
    arp.rest(kAnswerBeat);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kProgression[bar];
        const bool answer = bar >= kBars / 2;
        const bool last = bar == kBars - 1;
        // The last bar stops half a beat early so nothing rings across the loop point.
        for (std::size_t v = 0; v < pad.size(); ++v) {
            pad[v]->note(c.voicing[v], last ? 3.5f : kBeatsPerBar, 0.9f);
            if (last) pad[v]->rest(0.5f);
        }
        if (!answer) {
            // A steady root-octave bounce.
            bass.note(c.low, 1.5f).note(c.low, 0.5f).note(c.high, 1).note(c.low, 1);
        } else {
            bass.note(c.low, 0.5f).note(c.high, 0.5f).note(c.low, 0.5f).note(c.high, 0.5f);
            bass.note(c.low, 1).note(c.high, last ? 0.5f : 1, 0.8f);
            if (last) bass.rest(0.5f);
            // Up and down the chord an octave above the pad.
            const std::array<int, 8> order{0, 1, 2, 1, 0, 1, 2, 1};
            for (std::size_t i = 0; i < order.size(); ++i) {
                if (last && i == order.size() - 1) { arp.rest(0.5f); break; }
                arp.note(c.voicing[order[i]] + 12, 0.5f, i % 2 == 0 ? 1.0f : 0.7f);
            }
        }
    }
}

void playDrums(std::vector<float>& loop, const engine::Synth& synth) {
    MusicDrums drums(synth);
    const double spb = 60.0 / kMainThemeBpm;
    for (int bar = 0; bar < kBars; ++bar) {
        const double t = bar * kBeatsPerBar * spb;
        const bool answer = bar >= kBars / 2;
        const bool last = bar == kBars - 1;
        auto at = [&](float beat) { return t + beat * spb; };
        drums.play(loop, at(0), Drum::Kick, 0.28f);
        drums.play(loop, at(2), Drum::Kick, 0.26f);
        // A pickup kick into the next phrase (never in the last bar: its tail would cross the loop).
        if (bar % 4 == 3 && !last) drums.play(loop, at(3.5f), Drum::Kick, 0.18f);
        if (answer) {
            drums.play(loop, at(2.5f), Drum::Kick, 0.16f);
            drums.play(loop, at(1), Drum::Snap, 0.07f);
            drums.play(loop, at(3), Drum::Snap, 0.07f);
        }
        for (int e = 0; e < 8; ++e) {
            const bool offBeat = e % 2 == 1;
            if (offBeat) drums.play(loop, at(e * 0.5f), Drum::Hat, 0.06f);
            else if (answer) drums.play(loop, at(e * 0.5f), Drum::Hat, 0.03f);
        }
    }
}

} // namespace

std::vector<float> renderMainTheme(int sampleRate) {
    const engine::Synth synth(sampleRate);
    Sequence tune(kMainThemeBpm);
    writeMelody(tune);
    writeHarmony(tune);
    std::vector<float> loop = tune.render(synth, /*loop*/ true, kMainThemeBeats);
    playDrums(loop, synth);
    engine::normalize(loop, kMainThemePeak);
    // Everything is silent at the loop point already; this only guarantees it.
    fadeEdges(loop, synth.sampleRate(), 0.002f);
    return loop;
}

} // namespace game::content
