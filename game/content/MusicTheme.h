#pragma once
// The main tune: sixteen bars in G major at 120 BPM (32 s) that loop without a seam. The first
// eight bars state the melody over I-V-vi-IV; the last eight answer it over vi-IV-I-V and
// vi-IV-ii-V, with an arpeggio, a bell doubling and busier drums, ending on V to lead back in.
#include <vector>

namespace game::content {

constexpr float kMainThemeBpm = 120.0f;  // tempo
constexpr float kMainThemeBeats = 64.0f; // one loop: sixteen bars of four beats
constexpr float kMainThemePeak = 0.65f;  // gentle, so the effects sit on top

// One loop of the tune as mono samples at the given rate: exactly kMainThemeBeats long, every
// note's tail over before the loop point, so the last sample leads straight back into the first.
std::vector<float> renderMainTheme(int sampleRate);

} // namespace game::content
