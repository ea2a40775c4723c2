#pragma once
// Draws a mesh at its scene object's world transform, while active and enabled (it is on the
// world's MeshRendererList exactly then).
#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh, glm::vec4 colour = glm::vec4(1.0f), Sprite texture = {})
        : mesh(std::move(mesh)), colour(colour), texture(std::move(texture)) {}
    ~MeshRenderer() override;

    // The shape; shared by every renderer that draws the same model (they are drawn instanced).
    std::shared_ptr<Mesh> mesh;
    // Multiplies the vertex colours and the texture. Alpha below 1 draws the mesh transparent:
    // after the opaque ones, blended, without writing depth.
    glm::vec4 colour{1.0f};
    // A simpler shape drawn instead when the object is farther than lowDetailBeyond from the
    // eye (world units); none when null. It must look the same from there. Empty: nothing is
    // drawn from there (another renderer's low-detail mesh includes this one's).
    std::shared_ptr<Mesh> lowDetail;
    float lowDetailBeyond = 0;
    // Optional texture (a sprite: an image and the part of it mapped onto uv 0..1).
    Sprite texture;
    // Blends even at colour alpha 1, for textures whose alpha carries the shape (blob shadows).
    bool alphaBlend = false;
    // For transparent black decals (blob shadows): blending black only darkens, and darkenings
    // give the same picture in any order, so these skip the back-to-front sort and are drawn
    // instanced, before the sorted transparent draws.
    bool blendsInAnyOrder = false;

    // Drawn in the transparent pass.
    bool transparent() const { return alphaBlend || colour.a < 1.0f; }

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    friend class MeshRendererList;
    int m_listIndex = -1;  // place on the world's list; -1 while not live
};

} // namespace engine
