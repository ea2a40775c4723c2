/*
 * Holds the GLSL text of the scene and overlay programs as C strings. One scene vertex shader
 * serves four fragment variants, made by putting #define lines in front of a shared body; it works
 * out the light, and the fragment side applies it to the colour. The overlay pair maps window
 * pixels to the screen and cuts rounded corners from a distance formula. Attribute locations must
 * agree with the enums in the header, and uniform names with the strings the C++ side looks up.
 */
#include "engine/render/gl/ShaderSources.h"

#include <string>

namespace engine::shaders {

// The normal is transformed by its own three columns and normalized again, since they may change
// its length. With light travelling along (0,-1,0), a face pointing up gets the full light colour;
// one pointing down has a dot product of -1, clamped to 0, and keeps only the ambient part.
const char* const SceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColour;

uniform mat4 uViewProjection;
uniform vec4 uUvRect;   // uv of the sprite: min in xy, max in zw

uniform vec3 uLightDirection;   // unit, the way the light travels
uniform vec3 uLightColour;      // colour times intensity
uniform vec3 uAmbient;

out vec3 vWorld;
out vec4 vColour;
out vec2 vUv;
// The face's light, from its last vertex: faces are flat, so it is worked out once a vertex
// instead of once a pixel (the same sums on the same normal).
flat out vec3 vLight;

void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vLight = uAmbient + uLightColour * max(dot(n, -uLightDirection), 0.0);
    vColour = aColour * iColour;
    vUv = mix(uUvRect.xy, uUvRect.zw, aUv);
    gl_Position = uViewProjection * world;
}
)";

// One body for the four scene fragment programs: with TEXTURED defined they read the sprite,
// with FOG they fade to the fog colour with the distance. Most meshes have no texture, and a
// software renderer spends a good part of each pixel on the lookup of a white one; most of what
// is near the eye lies nearer than the fog begins, and the distance a pixel costs as much again.
namespace {

// Fog fades linearly: with a range of 10 to 30, a pixel 20 away is half fog colour. The range test
// also keeps the division from meeting a zero span. Light and fog touch only rgb, so alpha stays
// the product of colour and texture unless uOpaque forces it to 1.
const char* const kSceneFragmentBody = R"(
#ifdef FOG
in vec3 vWorld;
#endif
flat in vec3 vLight;
in vec4 vColour;
in vec2 vUv;

#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifdef FOG
uniform vec3 uEye;
uniform vec3 uFogColour;
uniform vec2 uFogRange;         // start, end; off while end <= start
#endif
uniform float uOpaque;          // 1: write alpha 1 (opaque pass), 0: keep it (blended pass)

layout(location = 0) out vec4 oColour;

void main() {
#ifdef TEXTURED
    vec4 base = vColour * texture(uTexture, vUv);
#else
    vec4 base = vColour;
#endif
    vec3 rgb = base.rgb * vLight;
#ifdef FOG
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        rgb = mix(rgb, uFogColour, f);
    }
#endif
    oColour = vec4(rgb, mix(base.a, 1.0, uOpaque));
}
)";

// The defines must precede the body for its #ifdef tests to see them. These strings own the text
// that the exported pointers below refer to, so they have to last as long as the program runs.
const std::string kSceneFragmentTextured = std::string("#define TEXTURED\n") + kSceneFragmentBody;
const std::string kSceneFragmentFog = std::string("#define FOG\n") + kSceneFragmentBody;
const std::string kSceneFragmentTexturedFog = std::string("#define TEXTURED\n#define FOG\n") + kSceneFragmentBody;

} // namespace

const char* const SceneFragment = kSceneFragmentBody;
// Initialised in order within this file, so the string above already exists here. Static
// initialisers in other files cannot count on that and should not read these pointers.
const char* const SceneFragmentTextured = kSceneFragmentTextured.c_str();
const char* const SceneFragmentFog = kSceneFragmentFog.c_str();
const char* const SceneFragmentTexturedFog = kSceneFragmentTexturedFog.c_str();

// In an 800 by 600 viewport, x = 200 becomes -0.5, while y = 0 becomes 1 and y = 600 becomes -1,
// which flips the top-left origin to GL's upward axis. aShape is passed flat, so all vertices of a
// quad should carry the same values.
const char* const OverlayVertex = R"(
layout(location = 0) in vec2 aPosition;   // window pixels, origin top-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aLocal;      // pixels inside the quad, origin at its top-left corner
layout(location = 4) in vec4 aShape;      // size in xy, corner radius, mode (0 colour, 1 texture, 2 coverage)

uniform vec2 uViewport;

out vec2 vUv;
out vec4 vColour;
out vec2 vLocal;
flat out vec4 vShape;

void main() {
    vUv = aUv;
    vColour = aColour;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// The mode is a float, so it is compared at the midpoints 0.5 and 1.5. The radius is capped at
// half the shorter side: 50 on a 100 by 20 quad becomes 10. Distance d is negative inside, so
// alpha is full half a pixel within the edge, half on it and zero half a pixel outside.
const char* const OverlayFragment = R"(
in vec2 vUv;
in vec4 vColour;
in vec2 vLocal;
flat in vec4 vShape;

uniform sampler2D uTexture;

layout(location = 0) out vec4 oColour;

void main() {
    vec4 c = vColour;
    if (vShape.w > 1.5) c.a *= texture(uTexture, vUv).a;
    else if (vShape.w > 0.5) c *= texture(uTexture, vUv);
    float r = vShape.z;
    if (r > 0.0) {
        // Signed distance to the rounded rectangle; one pixel of smooth edge.
        vec2 halfSize = vShape.xy * 0.5;
        r = min(r, min(halfSize.x, halfSize.y));
        vec2 q = abs(vLocal - halfSize) - (halfSize - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;
    oColour = c;
}
)";

} // namespace engine::shaders
