#pragma once
// The frame's draw list, built on the CPU: mesh renderers grouped into instanced batches (same
// mesh, same texture, opaque; or transparent decals that blend in any order) and the other
// transparent draws sorted back to front. Shared by every
// backend and testable without a GPU.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Image.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;
class SceneObject;
class World;

// One instance as the GPU reads it: model matrix, normal matrix columns and colour, packed floats.
struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec3 normal0{1, 0, 0}, normal1{0, 1, 0}, normal2{0, 0, 1};
    glm::vec4 colour{1.0f};
};

// Instances [firstInstance, firstInstance + instanceCount) drawn with one call.
struct DrawBatch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Image> texture;     // nullptr: untextured
    glm::vec2 uvMin{0, 0}, uvMax{1, 1};
    bool mirrored = false;              // negative scale: triangles wind the other way on screen
    bool fogFree = false;               // every instance lies wholly nearer than the fog begins
    bool transparent = false;
    int pass = 0;                       // 0 opaque, 1 transparent in any order, 2 sorted transparent
    std::size_t firstInstance = 0;
    std::size_t instanceCount = 0;
};

class RenderQueue {
public:
    // Every active, enabled mesh renderer of the world; eye orders the batches and picks a
    // mesh's low-detail version beyond its distance. With a view-projection matrix, renderers
    // wholly outside its view are left out (counted by culledCount). Moving bodies are placed at
    // their blended pose for the time's step fraction (InterpolatedPose). Renderers whose bounds
    // lie wholly within fogFreeWithin of the eye are batched apart from the others and flagged
    // fogFree: a renderer can draw them without working out any fog.
    void build(const World& world, const glm::vec3& eye, const glm::mat4* viewProjection = nullptr,
               float fogFreeWithin = 0);
    // The same, for the active parts of one subtree only, at their stepped poses.
    void build(const SceneObject& subject, const glm::vec3& eye, float fogFreeWithin = 0);

    // Opaque batches nearest first (by their nearest instance), then the any-order transparent
    // batches, then the sorted transparent draws (one instance each, farthest first).
    const std::vector<DrawBatch>& batches() const { return m_batches; }
    const std::vector<InstanceData>& instances() const { return m_instances; }
    std::size_t opaqueBatchCount() const { return m_opaqueCount; }
    std::size_t culledCount() const { return m_culled; }

private:
    struct Item {
        const MeshRenderer* renderer;
        const std::shared_ptr<Mesh>* mesh;   // the renderer's mesh or its low-detail version
        InstanceData instance;
        float distance;                      // from the eye to the middle of its bounds
        bool mirrored;
        bool fogFree;
    };
    // fraction < 0: the stepped poses.
    void gather(const std::vector<MeshRenderer*>& renderers, const glm::vec3& eye, const glm::mat4* viewProjection,
                float fraction, float fogFreeWithin);
    void sortOpaqueNearToFar();

    std::vector<Item> m_items;
    std::vector<DrawBatch> m_batches;
    std::vector<InstanceData> m_instances;
    std::vector<float> m_opaqueNearest;     // per opaque batch: its nearest instance's distance
    std::vector<std::size_t> m_order;       // scratch of the opaque sort, kept for its capacity
    std::vector<DrawBatch> m_sorted;
    std::size_t m_opaqueCount = 0;
    std::size_t m_culled = 0;
};

} // namespace engine
