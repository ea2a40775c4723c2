#pragma once
// The faces of an upright model that a camera looking down on it can ever see. A software
// rasteriser spends as much on a small triangle hidden behind the model's own parts (the body's
// flank behind a wheel, the sill under a running board) as on one that shows; faces that no view
// from above shows are left out, and what is drawn looks the same.
//
// The model is looked at along a fan of directions (straight down, then every azimuth step at
// each elevation step down to minElevation). A face is kept when, along one of them with its
// front turned to the eye, a ray from one of its samples (about `cell` apart, pulled in a little
// from its edges) reaches the eye without passing a face turned to that eye more than `tie` in
// front of it: faces flush with others z-fight on screen, and stay. Back faces hide nothing (the
// renderer culls them). Sampled, not exact: a face seen only through a gap narrower than a
// sample may go, which shows at most as single pixels along edges.
#include "engine/render/Mesh.h"

namespace engine {

struct AboveViews {
    float minElevationDegrees = 30.0f;  // the lowest the eye ever is above the model's horizon
    float elevationStepDegrees = 15.0f;
    float azimuthStepDegrees = 15.0f;   // divides 90 so that mirrored models see the same fan
    float cell = 0.02f;                 // units between a face's samples: about a pixel at 1080 x 1920
    float tie = 2e-3f;                  // units of depth within which two surfaces both show
};

// The triangles of `mesh` some view of `views` shows; vertices no kept triangle uses are dropped.
Mesh seenFromViewsAbove(const Mesh& mesh, const AboveViews& views = {});

} // namespace engine
