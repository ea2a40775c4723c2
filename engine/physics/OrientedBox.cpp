#include "engine/physics/OrientedBox.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

// Separating axis test over the 15 candidate axes: the 3 face normals of each box and the 9
// cross products of their edges. Works in this box's frame, where its axes are the unit axes.
bool OrientedBox::overlaps(const OrientedBox& other) const {
    // Edges closer to parallel than this give a cross product too short to test reliably; the
    // face axes already cover parallel edges, so those cross axes are skipped.
    constexpr float kParallel = 1.0f - 1e-6f;

    const glm::vec3& a = halfSize;
    const glm::vec3& b = other.halfSize;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(axes[i], other.axes[j]);
            absR[i][j] = std::fabs(r[i][j]);
        }
    const glm::vec3 d = other.centre - centre;
    const float t[3] = {glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2])};

    for (int i = 0; i < 3; ++i) {
        const float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
        if (std::fabs(t[i]) >= a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(dist) >= ra + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            if (absR[i][j] > kParallel) continue;
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(dist) >= ra + rb) return false;
        }
    }
    return true;
}

} // namespace engine
