#pragma once
// What the car models share: wheels and lights, the little figures riding in them, and the
// assembly that turns meshes into a model's objects for the player's car or for a loose car.
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/content/CarModels.h"
#include "game/content/ModelKit.h"

namespace engine {
class SceneObject;
class World;
}

namespace game {
class ModelAnimation;
}

namespace game::content {

// A baked mesh centred on its own origin, and where that centre lies in the frame it was
// designed in (a figure is designed standing on y = 0, so its centre is half its height up).
struct Shape {
    MeshPtr mesh;
    glm::vec3 centre{0.0f};
};
// Bakes a parts list into a centred shape.
Shape shapeOf(const PartList& parts);

// The little people riding in and on the cars, each with its own outfit.
enum class Figure { Driver, Passenger, Officer, Firefighter, Soldier, Farmer, Vendor, Racer };
// The shape of a figure, designed standing on y = 0 facing +z, about 0.36 tall (built once).
const Shape& figureShape(Figure kind);

// A wheel with its axle along x: tyre and hub.
void addWheel(PartList& parts, const glm::vec3& centre, float radius, float width,
              const glm::vec4& hub);
// Two wheels at (-x, +x), resting on y = 0.
void addAxle(PartList& parts, float x, float z, float radius, float width, const glm::vec4& hub);
// Headlights at the front face and tail lights at the back face, `x` either side of the middle.
void addLights(PartList& parts, float x, float y, float frontZ, float backZ);

// Builds one model's objects: the root (named after the car, a child of the car), the body
// drawn by the root, and its parts. For the player's car the loose parts are physics-ready
// (kinematic rigid body, disabled box collider, own blob shadow); for a loose car they are
// only drawn.
class CarAssembly {
public:
    CarAssembly(engine::World& world, engine::SceneObject& parent, const std::string& name, CarUse use);
    // Builds into an existing root (a model made when first shown).
    CarAssembly(engine::World& world, engine::SceneObject& root, CarUse use);

    engine::SceneObject& root() { return m_root; }
    CarUse use() const { return m_use; }

    // The body, drawn by the root.
    void body(const MeshPtr& mesh);
    // A part thrown off at the crash; its shape's design frame placed at `position` (model space)
    // turned by `euler` degrees.
    engine::SceneObject& loose(const std::string& name, const Shape& shape, const glm::vec3& position,
                               const glm::vec3& euler = glm::vec3(0.0f), float mass = 0.3f);
    // A part that stays on the model (a drum, a beacon), placed like a loose one inside `parent`
    // (the root when null).
    engine::SceneObject& fixed(const std::string& name, const Shape& shape, const glm::vec3& position,
                               const glm::vec3& euler = glm::vec3(0.0f), engine::SceneObject* parent = nullptr);
    // Makes a part spin about its own axis while the car rides (the model's ModelAnimation).
    void spin(engine::SceneObject& part, const glm::vec3& axis, float degreesPerSecond);

    // Loose parts made so far, in order.
    const std::vector<engine::SceneObject*>& looseParts() const { return m_loose; }

    // After the recipe: a loose car's far-away look becomes one mesh, the body with every part
    // that does not spin (the parts then draw nothing from afar), so that a chain of cars costs
    // one draw per model.
    void finish();

private:
    engine::SceneObject& place(const std::string& name, const Shape& shape, const glm::vec3& position,
                               const glm::vec3& euler, engine::SceneObject& parent);
    // Draws the mesh on the object; with its low-detail version far away unless on the player's car.
    void draw(engine::SceneObject& object, const MeshPtr& mesh);

    engine::World& m_world;
    engine::SceneObject& m_root;
    CarUse m_use;
    std::vector<engine::SceneObject*> m_loose;
    std::vector<engine::SceneObject*> m_drawn;   // objects given a mesh by draw(), body first
    std::vector<engine::SceneObject*> m_spun;
    ModelAnimation* m_animation = nullptr;
};

} // namespace game::content
