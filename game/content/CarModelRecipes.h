#pragma once
// The recipes of the ten car models. Each builds its body and parts into an assembly; every
// model faces +z with its wheels on y = 0 and its footprint centred on the origin.
namespace engine {
class SceneObject;
}

namespace game::content {

class CarAssembly;

// Town cars (CarModelsTown.cpp).
void buildTaxi(CarAssembly& car);
void buildPolice(CarAssembly& car);
void buildBus(CarAssembly& car);
void buildSportsCar(CarAssembly& car);
void buildIceCreamVan(CarAssembly& car);

// Working vehicles (CarModelsWork.cpp).
void buildFireTruck(CarAssembly& car);
void buildPickup(CarAssembly& car);
// Returns the drum: a child turning about its own z axis, not a loose part.
engine::SceneObject& buildConcreteMixer(CarAssembly& car);
void buildTroopTransport(CarAssembly& car);
void buildTractor(CarAssembly& car);

} // namespace game::content
