#pragma once
// The tune's light percussion: a soft kick (a falling sine with a little filtered noise), closed
// hi-hats from high-passed noise and a soft snap, each rendered once and then placed on a loop.
#include <cstddef>
#include <vector>

#include "engine/audio/Synth.h"

namespace game::content {

enum class Drum { Kick, Hat, Snap };

class MusicDrums {
public:
    // Renders every drum sound once at the synth's rate (fixed noise seeds).
    explicit MusicDrums(const engine::Synth& synth);
    // Adds one hit into the loop at the given time, wrapping a tail that runs past the end.
    void play(std::vector<float>& loop, double seconds, Drum drum, float velocity = 1.0f);
    // The rendered sound of one drum (peak about 1 before velocity).
    const std::vector<float>& sound(Drum drum) const;

private:
    int m_rate;
    std::vector<float> m_kick;
    std::vector<float> m_hats[2]; // two takes, alternated so a run of hats is not mechanical
    std::vector<float> m_snap;
    std::size_t m_hatTake = 0;
};

} // namespace game::content
