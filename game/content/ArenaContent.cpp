#include "game/content/ArenaContent.h"

#include <iterator>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/InterpolatedPose.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/arena/Hex.h"
#include "game/arena/HexMoney.h"
#include "game/arena/Money.h"
#include "game/arena/Scissors.h"
#include "game/arena/Tile.h"
#include "game/content/ArenaModels.h"
#include "game/content/ColourSafeMarks.h"
#include "game/content/Palette.h"
#include "game/vehicles/ModelAnimation.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::content {

using engine::SceneObject;
using engine::World;
using glm::vec2;
using glm::vec3;
namespace pal = palette;

namespace {

// The grid places a tile's root at a corner of its square, and spawning puts objects at the
// (-1, 0, +1) of a free tile's plain variant. So every variant object stands at the root's
// origin, like the root, and its contents are centred on (-1, 0, +1): the middle of the square.
constexpr vec3 kTileCentre{-1.0f, 0.0f, 1.0f};

// The holder of a variant's contents, at the middle of the square.
SceneObject& centred(World& w, SceneObject& variant, const char* name) {
    auto& c = w.createObject(name, &variant);
    c.setLocalPosition(kTileCentre);
    return c;
}

// A solid asphalt slab, drawn and collided by a centred child. Pieces standing on the slab are
// its siblings, not its children: a body never collides with the objects above it in its tree.
SceneObject& slabVariant(World& w, SceneObject& root, const char* name) {
    auto& v = w.createObject(name, &root);
    auto& slab = centred(w, v, "slab");
    auto& drawn = slab.addComponent<engine::MeshRenderer>(arena::asphaltSlab());
    drawn.lowDetail = arena::asphaltSlabFromAfar();
    drawn.lowDetailBeyond = arena::kTileFarBeyond;
    slab.addComponent<engine::BoxCollider>(vec3(arena::kTileSize, arena::kSlabDepth, arena::kTileSize),
                                           vec3(0, -arena::kSlabDepth * 0.5f, 0), false);
    return v;
}

void addMoneyHexes(World& w, SceneObject& tileVariant) {
    auto& variant = centred(w, tileVariant, "coins");
    // Four coins in a loose arc across the middle, each turned its own way, all spinning.
    struct Spot { vec2 at; float yaw; float rate; };
    constexpr Spot spots[] = {{{-0.55f, 0.35f}, 20, 120}, {{-0.2f, -0.2f}, -15, -100},
                              {{0.2f, 0.3f}, 40, 140}, {{0.55f, -0.3f}, 0, -120}};
    auto& spin = variant.addComponent<ModelAnimation>();
    for (const Spot& s : spots) {
        auto& coin = w.createObject("money_hex", &variant);
        coin.setLocalPosition({s.at.x, arena::kCoinCentreHeight, s.at.y});
        coin.setLocalEuler({0, s.yaw, 0});
        coin.addComponent<engine::MeshRenderer>(arena::hexCoin());
        // The pick-up lives on a child: taking it removes the coin it belongs to.
        auto& pick = w.createObject("money_hex_trigger", &coin);
        pick.addComponent<engine::BoxCollider>(vec3(0.5f, 0.5f, 0.5f), vec3(0.0f), true);
        pick.addComponent<HexMoney>();
        spin.spins.push_back({&coin, {0, 1, 0}, s.rate, false}); // it turns its trigger: part of play
        auto& mark = addPickupMark(w, variant, coin, 0.6f);
        mark.setLocalPosition({0, 0.03f - arena::kCoinCentreHeight, 0});
        spin.steady.push_back({&mark});
    }
}

void addHexPieces(World& w, SceneObject& tileVariant) {
    auto& variant = centred(w, tileVariant, "pieces");
    // Piece colours rotate from tile to tile, so neighbouring piece tiles differ. The rotation
    // starts at the tile's object number (counted per world), not at a process-long counter, so
    // a scene looks the same however many worlds the process built before.
    auto nextColour = static_cast<std::size_t>(variant.id());
    constexpr vec2 spots[] = {{-0.45f, 0.4f}, {0.45f, 0.3f}, {0.0f, -0.45f}};
    for (const vec2& at : spots) {
        auto& hex = w.createObject("hex", &variant);
        hex.setLocalPosition({at.x, arena::kHexHeight * 0.5f + 0.005f, at.y});
        const auto colour = pal::kHexColours[nextColour++ % std::size(pal::kHexColours)];
        hex.addComponent<engine::MeshRenderer>(arena::hexPiece(), colour);
        hex.addComponent<engine::InterpolatedPose>();
        auto& body = hex.addComponent<engine::RigidBody>();
        body.setMass(0.5f);
        body.setUseGravity(true);
        // Corner to corner along x, flat to flat along z.
        hex.addComponent<engine::BoxCollider>(vec3(2 * arena::kHexRadius * 0.9f, arena::kHexHeight,
                                                   2 * arena::kHexRadius * 0.866f));
        hex.addComponent<Hex>();
    }
}

} // namespace

SceneObject& buildTile(World& w) {
    auto& root = w.createObject("asphalt");
    auto& tile = root.addComponent<Tile>();

    tile.tiles.push_back(&slabVariant(w, root, "Asphalt"));

    auto& money = slabVariant(w, root, "MoneyHexes");
    addMoneyHexes(w, money);
    tile.tiles.push_back(&money);

    auto& pieces = slabVariant(w, root, "HexPieces");
    addHexPieces(w, pieces);
    tile.tiles.push_back(&pieces);

    // No floor and no collider: a car that drives in falls into the sensor under the arena.
    auto& hole = w.createObject("Hole", &root);
    auto& pit = centred(w, hole, "pit");
    pit.addComponent<engine::MeshRenderer>(arena::holePit());
    addHoleMark(w, pit);
    tile.tiles.push_back(&hole);
    return root;
}

SceneObject& buildBanknote(World& w) {
    auto& root = w.createObject("money");
    root.addComponent<Money>();
    root.addComponent<engine::BoxCollider>(vec3(1.0f), vec3(0, 0.4f, 0), true);
    auto& note = w.createObject("Banknote", &root);
    note.setLocalPosition({0, 0.4f, 0});
    note.addComponent<engine::MeshRenderer>(arena::banknote());
    // It turns and floats, so it catches the eye among the cars.
    auto& anim = root.addComponent<ModelAnimation>();
    anim.spins.push_back({&note, {0, 1, 0}, 90.0f});
    anim.bobs.push_back({&note, 0.06f, 0.8f, {}});
    addPickupMark(w, root, root, 1.2f);
    engine::addBlobShadow(root, {0.9f, 0.65f}, 0.3f, 0.02f);
    return root;
}

SceneObject& buildScissors(World& w) {
    auto& root = w.createObject("scissors");
    root.addComponent<Scissors>(); // turns the whole pick-up
    root.addComponent<engine::BoxCollider>(vec3(1.0f, 0.8f, 1.0f), vec3(0, 0.4f, 0), true);
    auto& model = w.createObject("ScissorsModel", &root);
    model.setLocalPosition({0, 0.35f, 0.05f});
    model.setLocalEuler({-20, 0, 10});
    model.addComponent<engine::MeshRenderer>(arena::scissors());
    auto& anim = root.addComponent<ModelAnimation>();
    anim.bobs.push_back({&model, 0.06f, 0.7f, {}});
    anim.steady.push_back({&model}); // the pick-up turns (and its trigger with it); the model may stand still
    anim.steady.push_back({&addPickupMark(w, root, root, 1.2f)});
    engine::addBlobShadow(root, {0.8f, 1.0f}, 0.3f, 0.02f);
    return root;
}

void buildSurroundings(World& w) {
    // The ground height game::ShadowQuad lays shadows at: the arena's surface.
    w.createObject("Plane").setPosition({0, 0, 0});
    auto& scenery = w.createObject("Surroundings");
    // Only ever seen: where the renderer draws nothing (a headless run) the largest model of the
    // game is not built at all, which spares that run most of its start and its peak memory.
    const auto* renderer = w.system<engine::Renderer>();
    if (renderer && !renderer->drawsPictures()) return;
    for (const auto& piece : arena::scenery())
        w.createObject("SurroundingsPiece", &scenery).addComponent<engine::MeshRenderer>(piece);
}

} // namespace game::content
