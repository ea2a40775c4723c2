// Town cars: taxi, police car, bus, sports car and ice-cream van.
#include "engine/core/SceneObject.h"
#include "game/content/CarModelParts.h"
#include "game/content/CarModelRecipes.h"
#include "game/content/Palette.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::content {

using glm::vec3;
using glm::vec4;
namespace pal = palette;

namespace {

// A four-door saloon 0.96 x 1.6: body, glass cabin under a roof, bumpers, lights and wheels.
// The roof top is at y = 0.68.
void addSaloon(PartList& p, const vec4& body, const vec4& roof) {
    p.box({0.78f, 0.08f, 1.3f}, {0, 0.13f, 0}, pal::kUnderside);
    // Sizes are full extents around a centre, so heights stack: the body spans y 0.16 to 0.42, the
    // glass 0.42 to 0.64, and the roof 0.63 to 0.68, sunk 0.01 into the glass to leave no gap.
    p.taper({0.9f, 1.6f}, {0.88f, 1.54f}, 0.26f, {0, 0.29f, 0}, body);
    p.taper({0.8f, 0.92f}, {0.7f, 0.56f}, 0.22f, {0, 0.53f, -0.08f}, pal::kGlass, -0.03f);
    p.box({0.72f, 0.05f, 0.58f}, {0, 0.655f, -0.11f}, roof);
    p.box({0.765f, 0.2f, 0.05f}, {0, 0.53f, -0.1f}, roof); // middle pillars
    for (float z : {-0.81f, 0.81f}) p.box({0.92f, 0.08f, 0.06f}, {0, 0.2f, z}, pal::kBumper);
    p.box({0.3f, 0.06f, 0.02f}, {0, 0.27f, 0.805f}, pal::kBlack);
    // The body's ends lean inwards: at y 0.34 the front has drawn back from z 0.8 to about 0.78,
    // so lamps centred at 0.795 stand out of it instead of vanishing inside.
    addLights(p, 0.3f, 0.34f, 0.795f, -0.795f);
    // The tyres reach x = 0.41 + 0.07 = 0.48 on either side, which gives the saloon its width of
    // 0.96; the body itself is 0.9 wide.
    for (float z : {-0.5f, 0.5f}) addAxle(p, 0.41f, z, 0.16f, 0.14f, pal::kHub);
}

} // namespace

void buildTaxi(CarAssembly& car) {
    // Baked on the first taxi and shared by later ones. The sharing matters beyond memory:
    // CarAssembly keeps its low-detail and merged far meshes by mesh id, so a fresh bake per car
    // would add new entries each time.
    static const MeshPtr body = [] {
        PartList p;
        addSaloon(p, pal::kTaxiYellow, pal::kTaxiYellow);
        // The checker band along both sides.
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 18; ++i) {
                const vec4& c = (i + row) % 2 == 0 ? pal::kBlack : pal::kWhite;
                // Eighteen squares 0.08 long run edge to edge from z -0.72 to 0.72. Adding the row
                // to the column before taking the remainder shifts the second row by one square,
                // which makes the checker.
                const float z = -0.68f + 0.08f * static_cast<float>(i);
                for (float x : {-0.444f, 0.444f})
                    p.box({0.012f, 0.04f, 0.08f}, {x, 0.36f + 0.04f * static_cast<float>(row), z}, c);
            }
        // Keeps the closed solids with the mesh, because CarAssembly::finish() looks them up to
        // drop what the cabin hides from the far mesh.
        return p.bakeKeepingSolids();
    }();
    // Designed standing on y = 0, so the position given to loose() is where its foot goes: 0.68 is
    // the top of the saloon's roof.
    static const Shape sign = [] {
        PartList p;
        p.box({0.28f, 0.03f, 0.1f}, {0, 0.015f, 0}, pal::kBlack);
        p.box({0.34f, 0.1f, 0.13f}, {0, 0.08f, 0}, pal::kWhite);
        // Slightly larger than the white box in width and depth, so its faces do not coincide with
        // those of the box and flicker.
        p.box({0.345f, 0.025f, 0.135f}, {0, 0.12f, 0}, pal::kTaxiYellow);
        for (float z : {-0.066f, 0.066f}) p.box({0.24f, 0.045f, 0.006f}, {0, 0.075f, z}, pal::kBlack);
        return shapeOf(p);
    }();
    car.body(body);
    car.loose("RoofSign", sign, {0, 0.68f, -0.12f}, {}, 0.2f);
    // The feet are at 0.26, inside the solid lower body; the shirt starts at 0.38 and the hair
    // ends near 0.64, below the roof top at 0.68.
    car.loose("Driver", figureShape(Figure::Driver), {-0.2f, 0.26f, 0.05f});
    car.loose("Passenger", figureShape(Figure::Passenger), {0.2f, 0.26f, -0.3f});
}

void buildPolice(CarAssembly& car) {
    static const MeshPtr body = [] {
        PartList p;
        addSaloon(p, pal::kPoliceWhite, pal::kPoliceWhite);
        // Black hood and boot, a blue stripe along the doors, a push bar in front.
        p.box({0.86f, 0.02f, 0.36f}, {0, 0.425f, 0.6f}, pal::kBlack);
        // Hood and boot panels start just clear of the cabin's foot, which spans z -0.54 to 0.38,
        // and rise 0.015 above the body top at 0.42.
        p.box({0.86f, 0.02f, 0.22f}, {0, 0.425f, -0.66f}, pal::kBlack);
        for (float x : {-0.444f, 0.444f}) p.box({0.012f, 0.07f, 1.2f}, {x, 0.33f, -0.02f}, pal::kPoliceBlue);
        p.box({0.5f, 0.05f, 0.04f}, {0, 0.32f, 0.86f}, pal::kBlack);
        p.box({0.5f, 0.05f, 0.04f}, {0, 0.2f, 0.86f}, pal::kBlack);
        for (float x : {-0.2f, 0.2f}) p.box({0.05f, 0.18f, 0.04f}, {x, 0.26f, 0.86f}, pal::kBlack);
        return p.bakeKeepingSolids();
    }();
    static const Shape bar = [] {
        PartList p;
        p.box({0.56f, 0.05f, 0.14f}, {0, 0.025f, 0}, pal::kBlack);
        p.box({0.1f, 0.06f, 0.12f}, {0, 0.08f, 0}, pal::kWhite);
        return shapeOf(p);
    }();
    // Centred on its own origin so that it turns in place. Its corners swing 0.107 out from the
    // middle, and at x 0.16 that just clears the white box, whose side is at 0.05.
    static const Shape redLight = [] {
        PartList p;
        p.box({0.19f, 0.07f, 0.1f}, {0, 0, 0}, pal::kSirenRed);
        return shapeOf(p);
    }();
    static const Shape blueLight = [] {
        PartList p;
        p.box({0.19f, 0.07f, 0.1f}, {0, 0, 0}, pal::kSirenBlue);
        return shapeOf(p);
    }();
    car.body(body);
    auto& siren = car.loose("SirenBar", bar, {0, 0.68f, -0.12f}, {}, 0.25f);
    // The lights turn like rotating beacons while the car rides; they fly off with the bar.
    const float lightY = 0.085f - bar.centre.y;
    // A child is placed from the bar's centre, not its foot, hence the subtraction: the bar is
    // 0.11 high, so lightY is 0.085 - 0.055 = 0.03, which rests the lights on the black base.
    // Being children, they follow the bar when it is thrown. Opposite signs make them turn against
    // each other, once a second.
    car.spin(car.fixed("SirenRed", redLight, {-0.16f, lightY, 0}, {}, &siren), {0, 1, 0}, 360.0f);
    car.spin(car.fixed("SirenBlue", blueLight, {0.16f, lightY, 0}, {}, &siren), {0, 1, 0}, -360.0f);
    car.loose("Officer", figureShape(Figure::Officer), {-0.2f, 0.26f, 0.05f});
    car.loose("Partner", figureShape(Figure::Officer), {0.2f, 0.26f, 0.05f});
}

void buildBus(CarAssembly& car) {
    static const MeshPtr body = [] {
        PartList p;
        p.box({0.86f, 0.1f, 2.0f}, {0, 0.17f, 0}, pal::kUnderside);
        p.box({0.96f, 0.34f, 2.2f}, {0, 0.35f, 0}, pal::kBusTeal);
        p.box({0.97f, 0.05f, 2.21f}, {0, 0.49f, 0}, pal::kWhite);
        p.box({0.94f, 0.24f, 2.18f}, {0, 0.64f, 0}, pal::kGlass);
        // Pillars between the side windows, and the corners.
        for (float z : {-1.075f, -0.75f, -0.45f, -0.15f, 0.15f, 0.45f, 0.75f})
            p.box({0.955f, 0.24f, 0.05f}, {0, 0.64f, z}, pal::kBusTeal);
        // The front gets two separate posts because a full-width slab like the pillars would cover
        // the windscreen. At the back the slab at z -1.075 does just that, and closes the rear.
        for (float x : {-0.465f, 0.465f}) p.box({0.03f, 0.24f, 0.03f}, {x, 0.64f, 1.085f}, pal::kBusTeal);
        p.box({0.96f, 0.08f, 2.2f}, {0, 0.8f, 0}, pal::kBusTeal);
        p.box({0.8f, 0.01f, 2.0f}, {0, 0.843f, 0}, pal::kBusRoof);
        // Destination sign, door, bumpers, lights.
        p.box({0.6f, 0.07f, 0.02f}, {0, 0.72f, 1.095f}, pal::kBlack);
        // Layers step outwards to stay visible: the black sign ends at z 1.105 and this strip at
        // 1.111.
        p.box({0.4f, 0.03f, 0.01f}, {0, 0.72f, 1.106f}, pal::kHeadlight);
        p.box({0.012f, 0.3f, 0.22f}, {0.482f, 0.4f, 0.84f}, pal::kGlass);
        for (float z : {-1.11f, 1.11f}) p.box({0.98f, 0.08f, 0.06f}, {0, 0.22f, z}, pal::kBumper);
        addLights(p, 0.34f, 0.3f, 1.1f, -1.1f);
        // On the roof: the air conditioner and a luggage rack.
        p.box({0.5f, 0.08f, 0.45f}, {0, 0.88f, 0.6f}, pal::kChrome);
        p.box({0.4f, 0.012f, 0.32f}, {0, 0.925f, 0.6f}, pal::kBumper);
        for (float x : {-0.38f, 0.38f}) p.box({0.03f, 0.04f, 1.1f}, {x, 0.86f, -0.45f}, pal::kChrome);
        // The tops of these cross bars are at 0.86, the height at which the suitcases are placed
        // below; moving the rack means moving them too.
        for (float z : {-0.95f, -0.45f, 0.05f}) p.box({0.79f, 0.02f, 0.03f}, {0, 0.85f, z}, pal::kChrome);
        for (float z : {-0.66f, 0.68f}) addAxle(p, 0.41f, z, 0.17f, 0.15f, pal::kHub);
        return p.bakeKeepingSolids();
    }();
    // Runs just twice, from the two static shapes below; its straps are 0.005 larger than the case
    // in height and depth so that they show on its faces.
    auto suitcase = [](const vec4& colour) {
        PartList p;
        p.box({0.3f, 0.13f, 0.22f}, {0, 0.065f, 0}, colour);
        for (float x : {-0.08f, 0.08f}) p.box({0.03f, 0.135f, 0.225f}, {x, 0.065f, 0}, pal::kWoodDark);
        p.box({0.1f, 0.025f, 0.03f}, {0, 0.14f, 0}, pal::kBlack);
        return shapeOf(p);
    };
    static const Shape purpleCase = suitcase({0.58f, 0.32f, 0.86f, 1});
    static const Shape orangeCase = suitcase({1.0f, 0.56f, 0.12f, 1});
    car.body(body);
    // A turn about y leaves the resting height alone, and the two cases are far enough apart in z
    // not to touch when turned.
    car.loose("Suitcase", purpleCase, {-0.17f, 0.86f, -0.25f}, {0, 8, 0}, 0.3f);
    car.loose("Suitcase", orangeCase, {0.15f, 0.86f, -0.68f}, {0, -14, 0}, 0.3f);
    car.loose("Passenger", figureShape(Figure::Passenger), {0.2f, 0.3f, 0.2f});
    car.loose("Driver", figureShape(Figure::Driver), {-0.25f, 0.3f, 0.85f});
}

void buildSportsCar(CarAssembly& car) {
    static const MeshPtr body = [] {
        PartList p;
        p.box({0.8f, 0.06f, 1.3f}, {0, 0.1f, 0}, pal::kUnderside);
        p.taper({0.96f, 1.62f}, {0.92f, 1.5f}, 0.17f, {0, 0.2f, 0}, pal::kSportsOrange);
        // Hood and rear deck rise over an open cockpit.
        p.taper({0.92f, 0.55f}, {0.84f, 0.45f}, 0.06f, {0, 0.315f, 0.48f}, pal::kSportsOrange, -0.03f);
        p.taper({0.92f, 0.5f}, {0.86f, 0.42f}, 0.06f, {0, 0.315f, -0.52f}, pal::kSportsOrange, 0.02f);
        for (float x : {-0.44f, 0.44f}) p.box({0.06f, 0.06f, 0.5f}, {x, 0.315f, -0.02f}, pal::kSportsOrange);
        // The cockpit is not hollow: this black floor lies on the body's top at 0.285, and the
        // hood, rear deck and side sills around it rise to 0.345 to give it depth.
        p.box({0.8f, 0.02f, 0.55f}, {0, 0.29f, -0.02f}, pal::kBlack);
        for (float x : {-0.17f, 0.17f}) {
            p.box({0.24f, 0.05f, 0.22f}, {x, 0.31f, -0.15f}, pal::kBumper);
            p.box({0.24f, 0.17f, 0.06f}, {x, 0.38f, -0.27f}, pal::kBumper, {-12, 0, 0});
        }
        // Tilted about x so that the top leans back towards the seats.
        p.box({0.8f, 0.13f, 0.02f}, {0, 0.39f, 0.23f}, pal::kGlass, {-35, 0, 0});
        // Racing stripes, intakes, splitter, exhausts, lights.
        for (float x : {-0.07f, 0.07f}) {
            p.box({0.07f, 0.012f, 0.46f}, {x, 0.347f, 0.47f}, pal::kBlack);
            p.box({0.07f, 0.012f, 0.4f}, {x, 0.347f, -0.52f}, pal::kBlack);
        }
        for (float x : {-0.475f, 0.475f}) p.box({0.012f, 0.06f, 0.22f}, {x, 0.21f, -0.28f}, pal::kBlack);
        p.box({0.96f, 0.03f, 0.08f}, {0, 0.12f, 0.79f}, pal::kBlack);
        for (float x : {-0.15f, 0.15f}) p.cylinder(0.03f, 0.06f, {x, 0.15f, -0.82f}, pal::kChrome, Axis::Z, 8);
        addLights(p, 0.3f, 0.235f, 0.8f, -0.8f);
        for (float z : {-0.5f, 0.52f}) addAxle(p, 0.41f, z, 0.15f, 0.16f, pal::kChrome);
        return p.bakeKeepingSolids();
    }();
    // The struts start at y 0, so placing the shape at 0.345 stands them at the height of the rear
    // deck.
    static const Shape spoiler = [] {
        PartList p;
        p.box({0.92f, 0.03f, 0.16f}, {0, 0.16f, 0}, pal::kBlack);
        for (float x : {-0.46f, 0.46f}) p.box({0.02f, 0.08f, 0.18f}, {x, 0.15f, 0}, pal::kSportsOrange);
        for (float x : {-0.25f, 0.25f}) p.box({0.04f, 0.14f, 0.05f}, {x, 0.07f, 0}, pal::kBlack);
        return shapeOf(p);
    }();
    static const Shape trophy = [] {
        PartList p;
        p.box({0.1f, 0.03f, 0.1f}, {0, 0.015f, 0}, pal::kWoodDark);
        p.cylinder(0.015f, 0.06f, {0, 0.06f, 0}, pal::kGold, Axis::Y, 6);
        p.frustum(0.02f, 0.07f, 0.1f, {0, 0.14f, 0}, pal::kGold, Axis::Y, 8);
        for (float x : {-0.075f, 0.075f}) p.box({0.025f, 0.05f, 0.015f}, {x, 0.15f, 0}, pal::kGoldDeep);
        return shapeOf(p);
    }();
    car.body(body);
    car.loose("Spoiler", spoiler, {0, 0.345f, -0.7f}, {}, 0.3f);
    // Placed low, at 0.15, so that the legs are buried in the body and the racer appears to sit:
    // the shirt starts at 0.27, just under the cockpit floor.
    car.loose("Driver", figureShape(Figure::Racer), {-0.17f, 0.15f, -0.17f});
    // The passenger seat's cushion tops out at 0.31 + 0.025 = 0.335, where the trophy stands.
    car.loose("Trophy", trophy, {0.17f, 0.335f, -0.14f}, {0, 20, 0}, 0.2f);
}

void buildIceCreamVan(CarAssembly& car) {
    static const MeshPtr body = [] {
        PartList p;
        const vec4 cream{0.99f, 0.96f, 0.90f, 1};
        p.box({0.8f, 0.08f, 1.5f}, {0, 0.13f, 0}, pal::kUnderside);
        p.box({0.94f, 0.34f, 1.3f}, {0, 0.33f, -0.2f}, pal::kIceCreamPink);
        p.box({0.94f, 0.34f, 1.3f}, {0, 0.67f, -0.2f}, cream);
        p.box({0.94f, 0.3f, 0.4f}, {0, 0.31f, 0.65f}, pal::kIceCreamPink);
        // The sloping front: pink below, a tall windscreen above.
        p.taper({0.94f, 0.4f}, {0.94f, 0.25f}, 0.14f, {0, 0.53f, 0.65f}, pal::kIceCreamPink, -0.075f);
        // The last argument shifts the top along z. Here the foot spans z 0.45 to 0.70 and the top
        // 0.45 to 0.51, so the back stays upright against the cream box while the front slopes.
        // The pink piece below uses -0.075 in the same way, and its top matches this foot.
        p.taper({0.92f, 0.25f}, {0.92f, 0.06f}, 0.24f, {0, 0.72f, 0.575f}, pal::kGlass, -0.095f);
        // Mint icing dripping over the pink.
        for (int i = 0; i < 13; ++i) {
            // Subtracting half the height keeps the upper edge at 0.52 for both lengths, so the
            // drips differ only at the bottom: 0.42 or 0.46. Thirteen strips of 0.1 cover the box
            // from z -0.85 to 0.45.
            const float h = i % 2 == 0 ? 0.1f : 0.06f;
            p.box({0.95f, h, 0.1f}, {0, 0.52f - h * 0.5f, -0.8f + 0.1f * static_cast<float>(i)}, pal::kIceCreamMint);
        }
        // Serving hatch with its counter and striped awning on the right.
        p.box({0.012f, 0.2f, 0.6f}, {0.474f, 0.67f, -0.25f}, pal::kGlass);
        p.box({0.06f, 0.02f, 0.6f}, {0.49f, 0.56f, -0.25f}, cream);
        // Six strips of 0.1 span z -0.55 to 0.05, the exact width of the hatch, so hatch, counter
        // and awning have to be moved together.
        for (int i = 0; i < 6; ++i)
            p.box({0.12f, 0.015f, 0.1f}, {0.5f, 0.8f, -0.5f + 0.1f * static_cast<float>(i)},
                  i % 2 == 0 ? pal::kIceCreamPink : pal::kWhite, {0, 0, -20});
        p.box({0.9f, 0.03f, 1.26f}, {0, 0.855f, -0.2f}, pal::kIceCreamMint);
        // A plinth for the cone: it ends at y 0.92, where the cone's point is placed.
        p.cylinder(0.08f, 0.05f, {0, 0.895f, -0.35f}, pal::kBumper, Axis::Y, 8);
        for (float z : {-0.86f, 0.86f}) p.box({0.96f, 0.07f, 0.05f}, {0, 0.2f, z}, pal::kChrome);
        addLights(p, 0.3f, 0.3f, 0.855f, -0.855f);
        for (float z : {-0.55f, 0.55f}) addAxle(p, 0.41f, z, 0.16f, 0.14f, pal::kWhite);
        return p.bakeKeepingSolids();
    }();
    static const Shape cone = [] {
        PartList p;
        // The first radius is the lower end, so zero makes the waffle stand on its point. The
        // scoops above overlap it and one another, leaving no gaps.
        p.frustum(0.0f, 0.12f, 0.28f, {0, 0.14f, 0}, pal::kWaffle, Axis::Y, 8);
        p.ball({0.13f, 0.12f, 0.13f}, {0, 0.32f, 0}, pal::kIceCreamPink);
        p.ball({0.11f, 0.1f, 0.11f}, {0, 0.45f, 0}, pal::kScoopVanilla, {0, 30, 0});
        p.ball({0.115f, 0.04f, 0.115f}, {0, 0.5f, 0}, pal::kScoopChocolate);
        p.ball({0.035f, 0.035f, 0.035f}, {0.01f, 0.56f, 0}, pal::kTailLight);
        return shapeOf(p);
    }();
    static const Shape speaker = [] {
        PartList p;
        p.box({0.06f, 0.04f, 0.06f}, {0, 0.02f, 0}, pal::kBumper);
        p.frustum(0.025f, 0.07f, 0.14f, {0, 0.08f, 0.02f}, pal::kChrome, Axis::Z, 8);
        return shapeOf(p);
    }();
    car.body(body);
    auto& top = car.loose("Cone", cone, {0, 0.92f, -0.35f}, {}, 0.25f);
    // Spinning keeps the cone out of the merged far mesh: finish() leaves it as its own object
    // with full detail, turning once in four seconds.
    car.spin(top, {0, 1, 0}, 90.0f);
    car.loose("Speaker", speaker, {0, 0.87f, 0.25f}, {}, 0.2f);
    // Figures face +z; the 90 degree turn points the vendor to +x, the side with the serving
    // hatch.
    car.loose("Vendor", figureShape(Figure::Vendor), {0.12f, 0.2f, -0.25f}, {0, 90, 0});
}

} // namespace game::content
