#pragma once
// A perspective camera looking along its object's +z, y up, +x to the right of the picture.
// The first active, enabled camera of the world is the one drawn.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

// Where a camera stands and where it looks (its +z).
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

// Perspective settings after bad values were replaced.
struct Projection {
    float fieldOfView = 60;   // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 500;
    bool corrected = false;   // some value was out of range and replaced
};

class Camera : public Component {
public:
    float fieldOfView = 60;                    // vertical, degrees, 1..179
    float nearPlane = 0.1f;                    // above 0
    float farPlane = 500;                      // beyond nearPlane
    // A clear day's sky, unless a scene says otherwise.
    static constexpr glm::vec4 kSky{0.53f, 0.74f, 0.92f, 1.0f};
    glm::vec4 clearColour = kSky;
    // Distance fog towards the clear colour, from fogStart to fogEnd; off while fogEnd <= fogStart.
    float fogStart = 0;
    float fogEnd = 0;

    CameraPose pose() const;
    // The pose the frame is drawn from: the pose, moved with the blend of an InterpolatedPose on
    // the camera's object (see InterpolatedPose), for a step fraction 0..1.
    CameraPose drawnPose(float fraction) const;
    // View matrix of this camera (see viewMatrixFor).
    glm::mat4 viewMatrix() const;
    // Projection for a viewport of this aspect (width / height); out-of-range settings are
    // replaced and logged once per camera.
    glm::mat4 projectionMatrix(float aspect) const;

    // World to GL eye space. The world is left-handed, so the camera's +z is flipped onto GL's -z:
    // scale(1,1,-1) * inverse(pose). Scale of the camera object is ignored.
    static glm::mat4 viewMatrixFor(const CameraPose& pose);
    // Replaces out-of-range values: field of view outside 1..179 becomes 60, a near plane at or
    // below 0 becomes 0.1, a far plane at or before the near plane becomes near * 1000.
    static Projection sanitise(float fieldOfView, float nearPlane, float farPlane);
    // GL projection for the sanitised settings; an aspect at or below 0 is taken as 1.
    static glm::mat4 projectionFor(const Projection& p, float aspect);

private:
    mutable bool m_warned = false;
};

} // namespace engine
