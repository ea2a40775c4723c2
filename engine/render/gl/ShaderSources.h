#pragma once
// GLSL bodies of the renderer's programs, without the #version line (see GlProgram.h). They use
// only what GLSL 3.30 and GLSL ES 3.00 share.

namespace engine::shaders {

// Attribute locations shared by the mesh VAOs and the scene program.
enum SceneAttribute : unsigned {
    Position = 0, Normal = 1, Colour = 2, Uv = 3,
    InstanceModel = 4,        // four columns: 4..7
    InstanceNormal = 8,       // three columns: 8..10
    InstanceColour = 11,
};

// Attribute locations of the overlay quads.
enum OverlayAttribute : unsigned { QuadPosition = 0, QuadUv = 1, QuadColour = 2, QuadLocal = 3, QuadShape = 4 };

// Lit, flat-shaded, instanced meshes: the fragment programs of meshes without a texture and of
// those with one, each without fog and with it.
extern const char* const SceneVertex;
extern const char* const SceneFragment;
extern const char* const SceneFragmentTextured;
extern const char* const SceneFragmentFog;
extern const char* const SceneFragmentTexturedFog;

// Screen-space quads: tint, texture or coverage, rounded corners.
extern const char* const OverlayVertex;
extern const char* const OverlayFragment;

} // namespace engine::shaders
