#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <compare>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/InterpolatedPose.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshRendererList.h"

namespace engine {

namespace {

// What opaque draws must share to be one instanced call. Sorting by it puts equal keys side by side.
struct BatchKey {
    std::uintptr_t mesh, texture;
    float u0, v0, u1, v1;
    bool mirrored, fogFree;
    auto operator<=>(const BatchKey&) const = default;
};

BatchKey keyOf(const Mesh* mesh, const Image* texture, glm::vec2 uvMin, glm::vec2 uvMax, bool mirrored, bool fogFree) {
    return {reinterpret_cast<std::uintptr_t>(mesh), reinterpret_cast<std::uintptr_t>(texture),
            uvMin.x, uvMin.y, uvMax.x, uvMax.y, mirrored, fogFree};
}


// The three passes, in drawing order.
constexpr int OpaquePass = 0, AnyOrderPass = 1, SortedPass = 2;

int passOf(const MeshRenderer& r) {
    if (!r.transparent()) return OpaquePass;
    return r.blendsInAnyOrder ? AnyOrderPass : SortedPass;
}

// An item of the queue: its renderer, with the mesh chosen for its distance.
template <class Item> BatchKey keyOf(const Item& item) {
    const MeshRenderer& r = *item.renderer;
    return keyOf(item.mesh->get(), r.texture.image.get(), r.texture.uvMin, r.texture.uvMax, item.mirrored,
                 item.fogFree);
}

BatchKey keyOf(const DrawBatch& b) {
    return keyOf(b.mesh.get(), b.texture.get(), b.uvMin, b.uvMax, b.mirrored, b.fogFree);
}

} // namespace

void RenderQueue::build(const World& world, const glm::vec3& eye, const glm::mat4* viewProjection,
                        float fogFreeWithin) {
    // const_cast: the list closes its gaps when read; what it holds does not change.
    gather(const_cast<World&>(world).perWorld<MeshRendererList>().renderers(), eye, viewProjection,
           world.time().stepFraction(), fogFreeWithin);
}

void RenderQueue::build(const SceneObject& subject, const glm::vec3& eye, float fogFreeWithin) {
    gather(subject.getComponentsInChildren<MeshRenderer>(), eye, nullptr, -1, fogFreeWithin);
}

void RenderQueue::gather(const std::vector<MeshRenderer*>& renderers, const glm::vec3& eye,
                         const glm::mat4* viewProjection, float fraction, float fogFreeWithin) {
    m_items.clear();
    m_batches.clear();
    m_instances.clear();
    m_opaqueCount = 0;
    m_culled = 0;

    // The view's six planes (inside: dot(xyz, p) + w >= 0), from the rows of the matrix.
    glm::vec4 planes[6];
    if (viewProjection) {
        const glm::mat4& m = *viewProjection;
        const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]}, {m[0][1], m[1][1], m[2][1], m[3][1]},
                                  {m[0][2], m[1][2], m[2][2], m[3][2]}, {m[0][3], m[1][3], m[2][3], m[3][3]}};
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = row[3] + row[i];
            planes[2 * i + 1] = row[3] - row[i];
        }
        // Unit normals, so that a plane's value at a point is its distance.
        for (glm::vec4& q : planes) q /= glm::length(glm::vec3(q));
    }

    // The parts of a model sit together in the list and share the pose correction of the object
    // above them: worked out once for a run of renderers under the same parent.
    const SceneObject* correctedParent = nullptr;
    glm::mat4 parentCorrection(1.0f);
    const auto correctionOf = [&](const SceneObject& o) {
        if (auto* ip = o.getComponent<InterpolatedPose>(); ip && ip->isActiveAndEnabled()) return ip->correction(fraction);
        const SceneObject* parent = o.parent();
        if (!parent) return glm::mat4(1.0f);
        if (parent != correctedParent) {
            correctedParent = parent;
            parentCorrection = InterpolatedPose::correctionFor(*parent, fraction);
        }
        return parentCorrection;
    };

    for (const MeshRenderer* r : renderers) {
        if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->empty()) continue;
        Item item{r, &r->mesh, {}, 0, false, false};
        item.instance.model = r->object().worldMatrix();
        if (fraction >= 0) item.instance.model = correctionOf(r->object()) * item.instance.model;
        const glm::mat3 linear(item.instance.model);
        const float det = glm::determinant(linear);
        if (det == 0) continue; // squashed flat to nothing: invisible, and has no normal matrix
        const glm::vec3 origin(item.instance.model[3]);
        if (r->lowDetail && glm::length(origin - eye) > r->lowDetailBeyond) {
            if (r->lowDetail->empty()) continue; // another renderer's far version shows this one too
            item.mesh = &r->lowDetail;
        }
        const Bounds& bounds = r->mesh->drawBounds();
        const glm::vec3 centre = glm::vec3(item.instance.model * glm::vec4(bounds.centre(), 1.0f));
        const float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        const float radius = 0.5f * glm::length(bounds.size()) * scale;
        if (viewProjection) {
            bool outside = false;
            for (const glm::vec4& q : planes)
                if (glm::dot(glm::vec3(q), centre) + q.w < -radius) {
                    outside = true;
                    break;
                }
            if (outside) {
                ++m_culled;
                continue;
            }
        }
        const glm::mat3 n = glm::transpose(glm::inverse(linear));
        item.instance.normal0 = n[0];
        item.instance.normal1 = n[1];
        item.instance.normal2 = n[2];
        item.instance.colour = r->colour;
        item.mirrored = det < 0;
        item.distance = glm::length(centre - eye);
        item.fogFree = item.distance + radius <= fogFreeWithin;
        m_items.push_back(item);
    }

    // Opaque first, grouped by key; then the transparent draws that blend in any order, grouped
    // the same way; then the other transparent ones, farthest first so blending composes.
    // Stable, so equal keys keep scene order and the picture does not flicker between frames.
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        const int pa = passOf(*a.renderer), pb = passOf(*b.renderer);
        if (pa != pb) return pa < pb;
        if (pa == SortedPass) return a.distance > b.distance;
        return keyOf(a) < keyOf(b);
    });

    m_instances.reserve(m_items.size());
    m_opaqueNearest.clear();
    for (const Item& item : m_items) {
        const MeshRenderer& r = *item.renderer;
        const bool transparent = r.transparent();
        const int pass = passOf(r);
        const bool joins = pass != SortedPass && !m_batches.empty() && m_batches.back().transparent == transparent &&
                           m_batches.back().pass == pass && keyOf(item) == keyOf(m_batches.back());
        if (joins) {
            ++m_batches.back().instanceCount;
            if (!transparent) m_opaqueNearest.back() = std::min(m_opaqueNearest.back(), item.distance);
        } else {
            DrawBatch b;
            b.mesh = *item.mesh;
            b.texture = r.texture.image;
            b.uvMin = r.texture.uvMin;
            b.uvMax = r.texture.uvMax;
            b.mirrored = item.mirrored;
            b.fogFree = item.fogFree;
            b.transparent = transparent;
            b.pass = pass;
            b.firstInstance = m_instances.size();
            b.instanceCount = 1;
            m_batches.push_back(std::move(b));
            if (!transparent) {
                ++m_opaqueCount;
                m_opaqueNearest.push_back(item.distance);
            }
        }
        m_instances.push_back(item.instance);
    }
    sortOpaqueNearToFar();
}

void RenderQueue::sortOpaqueNearToFar() {
    // Near to far, so that the depth test turns away what the nearer batches hide (the ground
    // under the arena, the arena under the cars) before it is shaded. A batch goes by its
    // nearest instance; equal distances by mesh id, so the order is the same in every run.
    // Only the batches move: each keeps its range of instances.
    m_order.resize(m_opaqueCount);
    for (std::size_t i = 0; i < m_opaqueCount; ++i) m_order[i] = i;
    std::sort(m_order.begin(), m_order.end(), [this](std::size_t a, std::size_t b) {
        if (m_opaqueNearest[a] != m_opaqueNearest[b]) return m_opaqueNearest[a] < m_opaqueNearest[b];
        const std::uint64_t ia = m_batches[a].mesh->id(), ib = m_batches[b].mesh->id();
        return ia != ib ? ia < ib : a < b;
    });
    m_sorted.clear();
    for (std::size_t i : m_order) m_sorted.push_back(std::move(m_batches[i]));
    std::move(m_sorted.begin(), m_sorted.end(), m_batches.begin());
}

} // namespace engine
