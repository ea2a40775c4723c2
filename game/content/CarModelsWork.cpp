// Working vehicles: fire truck, pickup, concrete mixer, troop transport and tractor.
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "game/content/CarModelParts.h"
#include "game/content/CarModelRecipes.h"
#include "game/content/Palette.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::content {

using glm::vec2;
using glm::vec3;
using glm::vec4;
namespace pal = palette;

namespace {

// A cab 0.94 wide: box, windscreen and side windows, a roof in `roof`.
void addCab(PartList& p, const vec4& colour, const vec4& roof, float frontZ, float length, float top) {
    // The box runs back from frontZ, so callers give the front face, not the centre: frontZ 0.99
    // with length 0.5 fills z 0.49 to 0.99, centred on 0.74. The floor is fixed at 0.27, so `top`
    // has to be higher than that.
    const float z = frontZ - length * 0.5f;
    const float bottom = 0.27f;
    p.box({0.94f, top - bottom, length}, {0, (top + bottom) * 0.5f, z}, colour);
    // Centred 0.005 ahead of the cab's face and 0.02 thick, the glass stands 0.015 out of it;
    // flush with the paint, the two would share a plane and flicker.
    p.box({0.84f, 0.2f, 0.02f}, {0, top - 0.15f, frontZ + 0.005f}, pal::kGlass);
    // One box makes both side windows: it passes right through the cab and is 0.005 wider, so
    // 0.0025 of glass shows on each side.
    p.box({0.945f, 0.16f, length * 0.5f}, {0, top - 0.13f, z + length * 0.1f}, pal::kGlass);
    p.box({0.94f, 0.04f, length}, {0, top + 0.02f, z}, roof);
}

// A five-pointed star lying flat.
std::vector<vec2> starOutline(float radius) {
    std::vector<vec2> pts;
    // Ten corners 36 degrees apart, alternating between the full radius and 0.4 of it: radius 0.11
    // gives tips at 0.11 and notches at 0.044. Starting at a quarter turn points the first tip
    // along the second coordinate, which makeExtrusion takes as z. The angle only grows, so the
    // whole outline can be seen from the origin, as makeExtrusion needs.
    for (int i = 0; i < 10; ++i) {
        const float a = 1.5707963f + 3.14159265f * static_cast<float>(i) / 5.0f;
        const float r = i % 2 == 0 ? radius : radius * 0.4f;
        pts.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return pts;
}

} // namespace

// The body and the shapes are function statics, baked on the first call and shared by every later
// fire truck; only the calls on `car` at the end run for each one. Nothing that differs between
// cars can therefore go into the lambdas. The front is towards +z. The other builders below follow
// the same pattern.
void buildFireTruck(CarAssembly& car) {
    static const MeshPtr body = [] {
        PartList p;
        p.box({0.8f, 0.12f, 1.9f}, {0, 0.2f, -0.05f}, pal::kUnderside);
        p.box({0.96f, 0.5f, 0.55f}, {0, 0.5f, 0.78f}, pal::kFireRed);
        p.box({0.84f, 0.2f, 0.02f}, {0, 0.6f, 1.058f}, pal::kGlass);
        // Widths grow from 0.96 for the paint to 0.965 for the glass and 0.975 for the stripe, so
        // each layer shows on both sides without sharing a plane with the one beneath.
        p.box({0.965f, 0.16f, 0.28f}, {0, 0.62f, 0.86f}, pal::kGlass);
        p.box({0.975f, 0.04f, 0.55f}, {0, 0.44f, 0.78f}, pal::kWhite);
        p.box({0.98f, 0.08f, 0.06f}, {0, 0.22f, 1.07f}, pal::kChrome);
        p.box({0.5f, 0.14f, 0.02f}, {0, 0.36f, 1.058f}, pal::kChrome);
        // The equipment body: shutters along the sides, a white stripe, rails round the deck.
        p.box({0.96f, 0.52f, 1.45f}, {0, 0.51f, -0.34f}, pal::kFireRed);
        // Shutters 0.36 long at steps of 0.42 leave gaps of 0.06 where the red shows through.
        for (float z : {-0.86f, -0.44f, -0.02f})
            p.box({0.975f, 0.3f, 0.36f}, {0, 0.47f, z}, pal::kChrome);
        p.box({0.975f, 0.04f, 1.45f}, {0, 0.68f, -0.34f}, pal::kWhite);
        for (float x : {-0.465f, 0.465f}) p.box({0.03f, 0.05f, 1.45f}, {x, 0.795f, -0.34f}, pal::kChrome);
        // This bar and the drum behind it both top out at 0.83, the height at which the ladder is
        // placed below, so the ladder lies across the two. Change one height and the others have
        // to follow.
        p.box({0.4f, 0.06f, 0.06f}, {0, 0.8f, 0.25f}, pal::kChrome);
        p.cylinder(0.14f, 0.06f, {0, 0.8f, -0.85f}, pal::kChrome, Axis::Y, 8);
        p.box({0.7f, 0.04f, 0.12f}, {0, 0.18f, -1.12f}, pal::kChrome);
        addLights(p, 0.34f, 0.36f, 1.06f, -1.06f);
        addAxle(p, 0.4f, 0.68f, 0.19f, 0.16f, pal::kChrome);
        for (float z : {-0.8f, -0.42f}) addAxle(p, 0.4f, z, 0.19f, 0.16f, pal::kChrome);
        // The solids are kept because the second firefighter rides at z 0.78, inside the closed
        // cab box that fills z 0.505 to 1.055.
        return p.bakeKeepingSolids();
    }();
    static const Shape beacon = [] {
        PartList p;
        p.box({0.3f, 0.06f, 0.1f}, {0, 0, 0}, pal::kSirenRed);
        // Slightly taller and deeper than the red bar, so the white shows all round its middle.
        p.box({0.08f, 0.065f, 0.105f}, {0, 0, 0}, pal::kWhite);
        return shapeOf(p);
    }();
    static const Shape ladder = [] {
        PartList p;
        for (float x : {-0.16f, 0.16f}) p.box({0.04f, 0.05f, 1.3f}, {x, 0.025f, 0}, pal::kWhite);
        // Nine rungs from z -0.6 to -0.6 + 0.15 * 8 = 0.6, inside the rails' ends at 0.65 either
        // way.
        for (int i = 0; i < 9; ++i)
            p.box({0.32f, 0.025f, 0.03f}, {0, 0.03f, -0.6f + 0.15f * static_cast<float>(i)}, pal::kChrome);
        return shapeOf(p);
    }();
    static const Shape hose = [] {
        PartList p;
        // Modelled from y = 0 upwards, like the other loose things here, so its placing height is
        // that of the surface under it: 0.77 is the top of the equipment body (0.51 + 0.26). At x
        // 0.34 it fits between the ladder, which ends at 0.18, and the rail, which starts at 0.45.
        p.cylinder(0.11f, 0.06f, {0, 0.03f, 0}, pal::kHelmetYellow, Axis::Y, 10);
        p.cylinder(0.04f, 0.07f, {0, 0.035f, 0}, pal::kBumper, Axis::Y, 6);
        return shapeOf(p);
    }();
    car.body(body);
    // The beacon is modelled around its own origin, so it turns in place. Its centre at 0.78 less
    // half its height, 0.03, puts it on the cab's top at 0.75.
    car.spin(car.fixed("Beacon", beacon, {0, 0.78f, 0.8f}), {0, 1, 0}, 300.0f);
    car.loose("Ladder", ladder, {0, 0.83f, -0.3f}, {}, 0.5f);
    car.loose("Hose", hose, {0.34f, 0.77f, -0.85f}, {}, 0.3f);
    // The first figure stands on the rear step, whose top is at 0.18 + 0.02 = 0.2; the second is
    // in the cab.
    car.loose("Firefighter", figureShape(Figure::Firefighter), {0, 0.2f, -1.12f});
    car.loose("Firefighter", figureShape(Figure::Firefighter), {-0.2f, 0.3f, 0.78f});
}

void buildPickup(CarAssembly& car) {
    static const MeshPtr body = [] {
        PartList p;
        p.box({0.8f, 0.08f, 1.4f}, {0, 0.14f, 0}, pal::kUnderside);
        p.box({0.92f, 0.24f, 0.9f}, {0, 0.3f, 0.38f}, pal::kPickupBlue);
        // The top is shorter and shifted back by 0.04, so the front leans more than the rear: the
        // bottom spans z -0.11 to 0.39 and the top -0.08 to 0.28, which moves the windscreen in by
        // 0.11 but the back by only 0.03.
        p.taper({0.86f, 0.5f}, {0.78f, 0.36f}, 0.22f, {0, 0.53f, 0.14f}, pal::kGlass, -0.04f);
        p.box({0.8f, 0.04f, 0.38f}, {0, 0.66f, 0.11f}, pal::kPickupBlue);
        p.box({0.5f, 0.1f, 0.02f}, {0, 0.33f, 0.835f}, pal::kChrome);
        p.box({0.94f, 0.07f, 0.06f}, {0, 0.21f, 0.85f}, pal::kChrome);
        p.box({0.93f, 0.03f, 0.9f}, {0, 0.38f, 0.38f}, pal::kWhite);
        // The open bed: wooden floor, low walls and the tailgate.
        p.box({0.92f, 0.06f, 0.8f}, {0, 0.23f, -0.45f}, pal::kWoodDark);
        for (float x : {-0.43f, 0.43f}) p.box({0.06f, 0.24f, 0.8f}, {x, 0.36f, -0.45f}, pal::kPickupBlue);
        p.box({0.92f, 0.24f, 0.05f}, {0, 0.36f, -0.83f}, pal::kPickupBlue);
        p.box({0.92f, 0.24f, 0.05f}, {0, 0.36f, -0.08f}, pal::kPickupBlue);
        p.box({0.94f, 0.06f, 0.05f}, {0, 0.2f, -0.87f}, pal::kChrome);
        addLights(p, 0.3f, 0.33f, 0.835f, -0.86f);
        for (float z : {-0.52f, 0.52f}) addAxle(p, 0.41f, z, 0.17f, 0.15f, pal::kWhite);
        return p.bakeKeepingSolids();
    }();
    static const Shape crate = [] {
        PartList p;
        p.box({0.28f, 0.28f, 0.28f}, {0, 0.14f, 0}, pal::kWood);
        // The bands are 0.01 wider than the crate, so they stand 0.005 out of each side.
        for (float y : {0.05f, 0.23f}) p.box({0.29f, 0.04f, 0.29f}, {0, y, 0}, pal::kWoodDark);
        return shapeOf(p);
    }();
    static const Shape barrel = [] {
        PartList p;
        p.cylinder(0.1f, 0.26f, {0, 0.13f, 0}, pal::kBarrel, Axis::Y, 10);
        for (float y : {0.05f, 0.21f}) p.cylinder(0.104f, 0.02f, {0, y, 0}, pal::kOliveDark, Axis::Y, 10);
        return shapeOf(p);
    }();
    car.body(body);
    car.loose("Crate", crate, {-0.18f, 0.26f, -0.3f}, {0, 8, 0}, 0.4f);
    // Turning a crate widens its footprint: at 12 degrees the bands' half width of 0.145 reaches
    // about 0.145 * (0.978 + 0.208) = 0.172, so this one ends near z -0.792, just short of the
    // tailgate's inner face at -0.805.
    car.loose("Crate", crate, {0.18f, 0.26f, -0.62f}, {0, -12, 0}, 0.4f);
    car.loose("Barrel", barrel, {0.2f, 0.26f, -0.25f}, {}, 0.4f);
    car.loose("Driver", figureShape(Figure::Farmer), {-0.2f, 0.22f, 0.14f});
}

// Returns the drum's object because it is set spinning here only for CarUse::Loose; for any other
// use it is left still and the caller can turn it through the reference.
engine::SceneObject& buildConcreteMixer(CarAssembly& car) {
    static const MeshPtr body = [] {
        PartList p;
        p.box({0.7f, 0.1f, 1.9f}, {0, 0.24f, -0.02f}, pal::kUnderside);
        addCab(p, pal::kMixerPurple, pal::kWhite, 0.99f, 0.5f, 0.77f);
        p.box({0.5f, 0.1f, 0.02f}, {0, 0.38f, 0.995f}, pal::kBlack);
        p.box({0.96f, 0.08f, 0.06f}, {0, 0.24f, 1.01f}, pal::kChrome);
        p.box({0.9f, 0.06f, 1.4f}, {0, 0.32f, -0.3f}, pal::kBumper);
        // Stands for the drum, and a ladder up to its mouth.
        p.box({0.5f, 0.28f, 0.06f}, {0, 0.49f, 0.12f}, pal::kMixerPurple);
        // The rear stand reaches 0.77 and the front one 0.63, following the drum's tilt; both
        // start on the deck at 0.35.
        p.box({0.5f, 0.42f, 0.06f}, {0, 0.56f, -0.75f}, pal::kMixerPurple);
        for (float x : {0.24f, 0.38f}) p.box({0.02f, 0.5f, 0.02f}, {x, 0.6f, -0.98f}, pal::kChrome);
        for (int i = 0; i < 4; ++i)
            p.box({0.14f, 0.015f, 0.015f}, {0.31f, 0.42f + 0.11f * static_cast<float>(i), -0.98f}, pal::kChrome);
        addLights(p, 0.34f, 0.37f, 1.0f, -0.98f);
        addAxle(p, 0.41f, 0.68f, 0.18f, 0.16f, pal::kWhite);
        for (float z : {-0.74f, -0.36f}) addAxle(p, 0.41f, z, 0.18f, 0.16f, pal::kWhite);
        return p.bakeKeepingSolids();
    }();
    // The drum, designed along z about its own axis so that turning about z spins it in place.
    static const Shape drum = [] {
        PartList p;
        p.cylinder(0.33f, 0.5f, {0, 0, 0}, pal::kMixerDrum, Axis::Z, 12);
        p.frustum(0.33f, 0.14f, 0.25f, {0, 0, 0.375f}, pal::kMixerDrum, Axis::Z, 12);
        // A frustum has its base radius at the -z end, so this one is turned by 180 degrees to put
        // the wide end at z -0.25, against the cylinder, and the narrow end at -0.55.
        p.frustum(0.33f, 0.16f, 0.3f, {0, 0, -0.4f}, pal::kMixerDrum, Axis::Z, 12, {0, 180, 0});
        p.cylinder(0.17f, 0.04f, {0, 0, -0.56f}, pal::kBumper, Axis::Z, 10);
        p.cylinder(0.12f, 0.02f, {0, 0, -0.585f}, pal::kBlack, Axis::Z, 10);
        // Spiral stripes, so that the turning shows.
        for (int k = 0; k < 4; ++k) {
            const float a = 1.5707963f * static_cast<float>(k);
            // Read from right to left: the unit box becomes a thin strip, is twisted by 0.45
            // radians so that it slants, is turned so that its thin side faces outwards, and is
            // moved out to the drum's radius. The twist has to come before the turn about z, while
            // y is still the strip's outward direction. Being 0.03 thick and centred on 0.33, it
            // stands 0.015 proud.
            const glm::mat4 t = glm::translate(glm::mat4(1.0f), vec3(std::cos(a), std::sin(a), 0) * 0.33f) *
                                glm::rotate(glm::mat4(1.0f), a - 1.5707963f, vec3(0, 0, 1)) *
                                glm::rotate(glm::mat4(1.0f), 0.45f, vec3(0, 1, 0)) *
                                glm::scale(glm::mat4(1.0f), vec3(0.1f, 0.03f, 0.5f));
            p.box(t, pal::kMixerPurple);
        }
        Shape s;
        s.mesh = p.bake(); // not re-centred: its origin must stay on the axis
        return s;
    }();
    static const Shape chute = [] {
        PartList p;
        p.box({0.16f, 0.02f, 0.32f}, {0, 0.01f, 0}, pal::kMixerPurple);
        for (float x : {-0.08f, 0.08f}) p.box({0.02f, 0.06f, 0.32f}, {x, 0.03f, 0}, pal::kMixerPurple);
        return shapeOf(p);
    }();
    static const Shape spare = [] {
        PartList p;
        p.cylinder(0.16f, 0.1f, {0, 0.16f, 0}, pal::kTyre, Axis::Z, 10);
        // The hub is 0.02 longer than the tyre, so it shows on both faces.
        p.cylinder(0.09f, 0.12f, {0, 0.16f, 0}, pal::kWhite, Axis::Z, 6);
        return shapeOf(p);
    }();
    car.body(body);
    // Mouth end (-z) raised, as on a real mixer.
    auto& turning = car.fixed("Drum", drum, {0, 0.72f, -0.3f}, {12, 0, 0});
    car.loose("Chute", chute, {0, 0.5f, -1.1f}, {-30, 0, 0}, 0.3f);
    car.loose("SpareWheel", spare, {0, 0.36f, 0.38f}, {}, 0.4f);
    car.loose("Driver", figureShape(Figure::Driver), {-0.2f, 0.3f, 0.74f});
    if (car.use() == CarUse::Loose) car.spin(turning, {0, 0, 1}, 100.0f); // on the player's car, BetonMixer turns it
    return turning;
}

void buildTroopTransport(CarAssembly& car) {
    static const MeshPtr body = [] {
        PartList p;
        p.box({0.7f, 0.1f, 1.9f}, {0, 0.25f, 0}, pal::kUnderside);
        p.taper({0.9f, 0.4f}, {0.8f, 0.36f}, 0.28f, {0, 0.45f, 0.8f}, pal::kOlive);
        // Added with `mesh`, not `solid`, because a star is not convex and must not be used to
        // hide other faces. At 0.595 and 0.01 thick it rests on the bonnet's top, 0.59.
        p.mesh(makeExtrusion(starOutline(0.11f), 0.01f), placement({0, 0.595f, 0.8f}), pal::kWhite);
        p.box({0.6f, 0.16f, 0.02f}, {0, 0.44f, 1.0f}, pal::kOliveDark);
        p.box({0.98f, 0.08f, 0.08f}, {0, 0.28f, 1.03f}, pal::kOliveDark);
        for (float x : {-0.4f, 0.4f}) p.box({0.2f, 0.04f, 0.46f}, {x, 0.42f, 0.7f}, pal::kOliveDark);
        // The cab fills z 0.2 to 0.6, so its face meets the rear edge of the bonnet's base.
        addCab(p, pal::kOlive, pal::kCanvas, 0.6f, 0.4f, 0.81f);
        // The open back: floor, walls, benches, canvas bows and the rolled canvas.
        p.box({0.94f, 0.06f, 1.15f}, {0, 0.39f, -0.43f}, pal::kOliveDark);
        for (float x : {-0.445f, 0.445f}) {
            p.box({0.05f, 0.2f, 1.15f}, {x, 0.52f, -0.43f}, pal::kOlive);
            // Scaling x keeps the benches on the same side as their walls: 0.445 * 0.74 is about
            // 0.33, so a bench ends at 0.39, inside the wall's inner face at 0.42.
            p.box({0.12f, 0.05f, 1.0f}, {x * 0.74f, 0.52f, -0.43f}, pal::kWood);
        }
        p.box({0.94f, 0.2f, 0.05f}, {0, 0.52f, -0.985f}, pal::kOlive);
        p.box({0.94f, 0.2f, 0.05f}, {0, 0.52f, 0.12f}, pal::kOlive);
        // The posts start at 0.56, within the walls that end at 0.62, and meet the crossbars at
        // 0.94.
        for (float z : {-0.9f, -0.45f, 0.05f}) {
            for (float x : {-0.445f, 0.445f}) p.box({0.03f, 0.38f, 0.03f}, {x, 0.75f, z}, pal::kOliveDark);
            p.box({0.92f, 0.03f, 0.03f}, {0, 0.94f, z}, pal::kOliveDark);
        }
        p.cylinder(0.06f, 0.9f, {0, 0.96f, 0.09f}, pal::kCanvas, Axis::X, 8);
        addLights(p, 0.3f, 0.46f, 1.0f, -1.0f);
        addAxle(p, 0.4f, 0.66f, 0.19f, 0.17f, pal::kOliveDark);
        for (float z : {-0.76f, -0.38f}) addAxle(p, 0.4f, z, 0.19f, 0.17f, pal::kOliveDark);
        return p.bakeKeepingSolids();
    }();
    static const Shape jerrycan = [] {
        PartList p;
        p.box({0.14f, 0.2f, 0.06f}, {0, 0.1f, 0}, pal::kOliveDark);
        p.box({0.06f, 0.03f, 0.03f}, {0, 0.215f, 0}, pal::kBlack);
        return shapeOf(p);
    }();
    car.body(body);
    // yaw and spots are matched by index, so another soldier needs an entry in both and a higher
    // loop limit. Height 0.42 is the floor's top.
    const float yaw[4] = {10, -15, 5, -5};
    const vec3 spots[4] = {{-0.17f, 0.42f, -0.2f}, {0.17f, 0.42f, -0.32f}, {-0.17f, 0.42f, -0.66f}, {0.17f, 0.42f, -0.78f}};
    for (int i = 0; i < 4; ++i) car.loose("Soldier", figureShape(Figure::Soldier), spots[i], {0, yaw[i], 0}, 0.3f);
    // At z -1.04 and 0.06 deep, the can touches the outside of the tailgate at -1.01.
    car.loose("Jerrycan", jerrycan, {-0.3f, 0.36f, -1.04f}, {}, 0.3f);
    car.loose("Driver", figureShape(Figure::Soldier), {-0.2f, 0.32f, 0.4f});
}

void buildTractor(CarAssembly& car) {
    static const MeshPtr body = [] {
        PartList p;
        p.box({0.34f, 0.14f, 1.2f}, {0, 0.24f, 0.1f}, pal::kUnderside);
        p.box({0.42f, 0.3f, 0.62f}, {0, 0.42f, 0.42f}, pal::kTractorGreen);
        p.box({0.08f, 0.012f, 0.63f}, {0, 0.572f, 0.42f}, pal::kTractorRim);
        p.box({0.34f, 0.22f, 0.02f}, {0, 0.42f, 0.735f}, pal::kBlack);
        for (float x : {-0.13f, 0.13f}) p.box({0.07f, 0.05f, 0.02f}, {x, 0.5f, 0.742f}, pal::kHeadlight);
        p.cylinder(0.028f, 0.3f, {0.13f, 0.72f, 0.55f}, pal::kBlack, Axis::Y, 6);
        p.cylinder(0.035f, 0.18f, {-0.13f, 0.66f, 0.55f}, pal::kChrome, Axis::Y, 6);
        // Seat deck over the big wheels, with mudguards, seat and steering wheel.
        p.box({0.5f, 0.22f, 0.45f}, {0, 0.42f, -0.2f}, pal::kTractorGreen);
        // The mudguards' undersides are at 0.62, which leaves 0.02 above the big wheels, whose
        // tops reach 0.6.
        for (float x : {-0.4f, 0.4f}) {
            p.box({0.24f, 0.04f, 0.52f}, {x, 0.64f, -0.32f}, pal::kTractorGreen);
            p.box({0.04f, 0.12f, 0.2f}, {x * 0.72f, 0.57f, -0.32f}, pal::kTractorGreen);
        }
        p.box({0.24f, 0.05f, 0.2f}, {0, 0.555f, -0.25f}, pal::kBlack);
        p.box({0.24f, 0.16f, 0.05f}, {0, 0.64f, -0.37f}, pal::kBlack);
        // The tilt leans the column back towards the seat: half its length, 0.1, moves the upper
        // end up by 0.087 and back by 0.05, to about y 0.707, z 0. The steering wheel is centred
        // there with the same tilt, so change them together.
        p.cylinder(0.02f, 0.2f, {0, 0.62f, 0.05f}, pal::kBlack, Axis::Y, 6, {-30, 0, 0});
        p.cylinder(0.08f, 0.02f, {0, 0.71f, 0.0f}, pal::kBlack, Axis::Y, 8, {-30, 0, 0});
        // The top of this platform, 0.46, carries the bale, and the bale's top, 0.46 + 0.24 = 0.7,
        // carries the chicken; moving the platform means moving both.
        p.box({0.6f, 0.04f, 0.3f}, {0, 0.44f, -0.62f}, pal::kBumper);
        // The centre height equals the radius, so the wheels touch y = 0.
        for (float x : {-0.42f, 0.42f}) addWheel(p, {x, 0.3f, -0.32f}, 0.3f, 0.2f, pal::kTractorRim);
        addAxle(p, 0.3f, 0.5f, 0.16f, 0.12f, pal::kTractorRim);
        return p.bakeKeepingSolids();
    }();
    static const Shape bale = [] {
        PartList p;
        p.box({0.5f, 0.24f, 0.26f}, {0, 0.12f, 0}, pal::kHay);
        for (float z : {-0.07f, 0.07f}) p.box({0.51f, 0.245f, 0.02f}, {0, 0.12f, z}, {0.82f, 0.66f, 0.26f, 1});
        return shapeOf(p);
    }();
    static const Shape chicken = [] {
        PartList p;
        p.ball({0.07f, 0.06f, 0.08f}, {0, 0.06f, 0}, pal::kWhite);
        p.ball({0.04f, 0.04f, 0.04f}, {0, 0.13f, 0.05f}, pal::kWhite);
        p.box({0.012f, 0.03f, 0.03f}, {0, 0.175f, 0.05f}, pal::kTailLight);
        p.box({0.02f, 0.015f, 0.03f}, {0, 0.13f, 0.095f}, pal::kHelmetYellow);
        // Tilted so that its upper end leans backwards, away from the head at +z.
        p.box({0.03f, 0.05f, 0.04f}, {0, 0.09f, -0.08f}, pal::kWhite, {-30, 0, 0});
        return shapeOf(p);
    }();
    car.body(body);
    car.loose("Farmer", figureShape(Figure::Farmer), {0, 0.5f, -0.22f});
    car.loose("HayBale", bale, {0, 0.46f, -0.62f}, {}, 0.4f);
    car.loose("Chicken", chicken, {0.1f, 0.7f, -0.6f}, {0, -30, 0}, 0.2f);
}

} // namespace game::content
