/*
 * Turns a car index into a finished model: the index is checked, a CarAssembly is opened on a new
 * or given root, the matching recipe fills it, finish() merges the far-away look, and the player's
 * car also gets its crash component. The table and the recipe switch are tied by position alone,
 * so a car must hold the same place in both. A shell postpones the work: it stores index and use
 * in a CarModelBuilder on an inactive root, and buildCarModelInto fills an existing root.
 */
#include "game/content/CarModels.h"

#include <array>

#include "engine/core/World.h"
#include "game/content/CarModelBuilder.h"
#include "game/content/CarModelParts.h"
#include "game/content/CarModelRecipes.h"
#include "game/content/Palette.h"
#include "game/vehicles/BetonMixer.h"
#include "game/vehicles/MilitaryTroopTransport.h"
#include "game/vehicles/TypicalCar.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::content {

namespace {

// How a model reacts to the crash on the player's car.
enum class Crash { Typical, Mixer, Troops };

struct CarModel {
    const char* name;
    Crash crash;
    glm::vec4 colour; // the one colour a card of the car is made of
};

// In car order: car 1 is the one every player starts with.
constexpr std::array<CarModel, 10> kCars{{
    {"Taxi", Crash::Typical, palette::kTaxiYellow},
    {"Police", Crash::Typical, palette::kPoliceBlue},
    {"Fire Truck", Crash::Typical, palette::kFireRed},
    {"Bus", Crash::Typical, palette::kBusTeal},
    {"Sports Car", Crash::Typical, palette::kSportsOrange},
    {"Pickup", Crash::Typical, palette::kPickupBlue},
    {"Ice Cream Van", Crash::Typical, palette::kIceCreamPink},
    {"Concrete Mixer", Crash::Mixer, palette::kMixerPurple},
    {"Troop Transport", Crash::Troops, palette::kOlive},
    {"Tractor", Crash::Typical, palette::kTractorGreen},
}};

// Builds the body and parts of car `index`; returns the drum of the mixer (null otherwise).
engine::SceneObject* buildRecipe(int index, CarAssembly& car) {
    // The case numbers follow the order of kCars: entry 7, marked Crash::Mixer, must be the case
    // that returns a drum, or BetonMixer would be handed null.
    switch (index) {
    case 0: buildTaxi(car); break;
    case 1: buildPolice(car); break;
    case 2: buildFireTruck(car); break;
    case 3: buildBus(car); break;
    case 4: buildSportsCar(car); break;
    case 5: buildPickup(car); break;
    case 6: buildIceCreamVan(car); break;
    case 7: return &buildConcreteMixer(car);
    case 8: buildTroopTransport(car); break;
    case 9: buildTractor(car); break;
    default: break;
    }
    return nullptr;
}

} // namespace

int carModelCount() { return static_cast<int>(kCars.size()); }

const std::vector<std::string>& carNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& c : kCars) n.emplace_back(c.name);
        return n;
    }();
    return names;
}

glm::vec4 carColour(int index) {
    // Unlike the builders, which warn and fall back to car 0, this answers a bad index silently.
    if (index < 0 || index >= carModelCount()) return glm::vec4(1.0f);
    return kCars[static_cast<std::size_t>(index)].colour;
}

namespace {

int checkedIndex(engine::World& world, int index) {
    if (index >= 0 && index < carModelCount()) return index;
    world.log().warning("car model " + std::to_string(index) + " does not exist (0.." +
                        std::to_string(carModelCount() - 1) + "); building car 0 instead");
    return 0;
}

// Expects an index that has been through checkedIndex, as it reads kCars without a test of its
// own.
void build(CarAssembly& car, int index) {
    const CarModel& model = kCars[static_cast<std::size_t>(index)];
    engine::SceneObject* drum = buildRecipe(index, car);
    // Must follow the recipe: finish() merges the parts drawn so far and has to know which of them
    // spin. For the player's car it returns at once.
    car.finish();
    if (car.use() != CarUse::Player) return;

    switch (model.crash) {
    case Crash::Typical: car.root().addComponent<TypicalCar>(); break;
    case Crash::Mixer: car.root().addComponent<BetonMixer>().mixer = drum; break;
    case Crash::Troops: {
        auto& troops = car.root().addComponent<MilitaryTroopTransport>();
        // The whole list goes in, in the order the recipe made it, so any loose part added to that
        // recipe also becomes one of the guys.
        for (auto* part : car.looseParts()) troops.guys.emplace_back(part);
        break;
    }
    }
}

} // namespace

engine::SceneObject& buildCarModel(engine::World& world, engine::SceneObject& parent, int index, CarUse use) {
    index = checkedIndex(world, index);
    CarAssembly car(world, parent, kCars[static_cast<std::size_t>(index)].name, use);
    build(car, index);
    return car.root();
}

void buildCarModelInto(engine::World& world, engine::SceneObject& root, int index, CarUse use) {
    CarAssembly car(world, root, use);
    build(car, checkedIndex(world, index));
}

engine::SceneObject& buildCarModelShell(engine::World& world, engine::SceneObject& parent, int index, CarUse use) {
    index = checkedIndex(world, index);
    auto& root = world.createObject(kCars[static_cast<std::size_t>(index)].name, &parent);
    // Made inactive before the builder is added, so that the build waits for the first activation,
    // by which time index and use hold the caller's values.
    root.setActive(false);
    auto& builder = root.addComponent<CarModelBuilder>();
    builder.index = index;
    builder.use = use;
    return root;
}

} // namespace game::content
