/*
 * Builds flat marks on the ground and hands them to the ColourSafeMark component that shows them.
 * Each mark is created as an inactive child object, then appended to the component on its owner,
 * which is made on first need, so several marks can share one. The ring and the frame are pictures
 * on a single shared quad, while the rim is a mesh with its own colours.
 */
#include "game/content/ColourSafeMarks.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ArenaModels.h"
#include "game/content/ModelKit.h"
#include "game/content/Palette.h"
#include "game/presentation/ColourSafeMark.h"
#include "game/presentation/Icons.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::content {

using engine::SceneObject;
using glm::vec3;
using glm::vec4;

namespace {

constexpr vec4 kChainBlue{0.22f, 0.52f, 1.0f, 0.95f};
constexpr vec4 kPickupWhite{1, 1, 1, 0.95f};

const std::shared_ptr<engine::Mesh>& groundQuad() {
    // One unit quad serves every picture; the object's scale gives the size, so 2.3 makes a ring
    // 2.3 across.
    static const std::shared_ptr<engine::Mesh> quad = std::make_shared<engine::Mesh>(engine::makeQuad({1, 1}));
    return quad;
}

// A picture lying on the ground, `size` across, hidden.
SceneObject& groundPicture(engine::World& w, SceneObject& parent, const char* name, const engine::Sprite& picture,
                           vec4 colour, float size, float height) {
    auto& o = w.createObject(name, &parent);
    o.setLocalPosition({0, height, 0});
    o.setLocalScale({size, 1, size});
    // The tints have an alpha of 0.95, which needs blending to take effect.
    o.addComponent<engine::MeshRenderer>(groundQuad(), colour, picture).alphaBlend = true;
    o.setActive(false);
    return o;
}

ColourSafeMark& markOf(SceneObject& owner) {
    if (auto* m = owner.getComponent<ColourSafeMark>()) return *m;
    return owner.addComponent<ColourSafeMark>();
}

// Alternating yellow and black blocks, four a side, a fifth of the tile wide, just above the
// opening's edge so that they cover the plain rim.
const MeshPtr& holeRim() {
    static const MeshPtr mesh = [] {
        PartList p;
        const float half = arena::kTileSize * 0.5f, width = 0.2f, block = arena::kTileSize / 8;
        for (int i = 0; i < 8; ++i) {
            const vec4& c = i % 2 == 0 ? palette::kHazardYellow : palette::kBlack;
            // Centre of block i, counted from one edge: with a tile of 1, blocks are 0.125 long
            // and the first is centred on -0.4375.
            const float along = -half + block * (static_cast<float>(i) + 0.5f);
            for (float s : {-1.0f, 1.0f}) {
                p.box({width, 0.02f, block}, {s * (half - width * 0.5f), 0.004f, along}, c);
                // These strips cross the other pair at the corners; being 0.001 taller keeps their
                // tops from sharing a plane there.
                p.box({block, 0.021f, width}, {along, 0.004f, s * (half - width * 0.5f)}, c);
            }
        }
        return p.bake();
    }();
    return mesh;
}

} // namespace

void addChainMark(engine::World& w, SceneObject& car) {
    auto& ring = groundPicture(w, car, "chain_mark", icons::dashedRing(), kChainBlue, 2.3f, 0.03f);
    auto& mark = markOf(car);
    mark.chain_only = true;
    mark.marks.emplace_back(&ring);
}

void addHoleMark(engine::World& w, SceneObject& hole) {
    auto& rim = w.createObject("hole_mark", &hole);
    rim.addComponent<engine::MeshRenderer>(holeRim());
    rim.setActive(false);
    // The component goes on the hole's parent, so the hole must have one; holes under the same
    // parent share a single list.
    markOf(*hole.parent()).marks.emplace_back(&rim);
}

SceneObject& addPickupMark(engine::World& w, SceneObject& owner, SceneObject& parent, float size) {
    auto& frame = groundPicture(w, parent, "pickup_mark", icons::diamondFrame(), kPickupWhite, size, 0.03f);
    // The frame hangs under `parent` but is listed on `owner`, which may be a different object.
    markOf(owner).marks.emplace_back(&frame);
    return frame;
}

} // namespace game::content
