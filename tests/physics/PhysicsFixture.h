#pragma once
// A fresh world with a physics system, stepped one fixed step (0.02 s) per frame, and a small
// component that writes down every trigger contact its object receives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace physics_test {

constexpr float kStep = 0.02f;

// Appends "<this object>:<other object>" for each trigger contact.
class ContactLog : public engine::Component {
public:
    explicit ContactLog(std::vector<std::string>& out) : m_out(out) {}
    std::function<void(engine::SceneObject&)> handler;  // runs after the contact is written down

protected:
    void onTriggerEnter(engine::SceneObject& other) override {
        m_out.push_back(object().name() + ":" + other.name());
        if (handler) handler(other);
    }

private:
    std::vector<std::string>& m_out;
};

enum class Body { None, Kinematic, Dynamic };

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        world.log().setEchoToStderr(false);
        physics = &world.addSystem(std::make_unique<engine::PhysicsWorld>());
    }

    // An object with one box collider, an optional body (dynamic ones without gravity unless
    // asked) and a contact log.
    engine::SceneObject& box(const std::string& name, const glm::vec3& position, const glm::vec3& size, bool trigger,
                             Body body = Body::None, bool gravity = false) {
        engine::SceneObject& o = world.createObject(name);
        o.setPosition(position);
        o.addComponent<engine::BoxCollider>(size, glm::vec3(0.0f), trigger);
        if (body != Body::None) {
            auto& rb = o.addComponent<engine::RigidBody>();
            rb.setKinematic(body == Body::Kinematic);
            rb.setUseGravity(gravity);
        }
        logOf(o);
        return o;
    }

    ContactLog& logOf(engine::SceneObject& o) {
        if (auto* l = o.getComponent<ContactLog>()) return *l;
        return o.addComponent<ContactLog>(contacts);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.runFrame(kStep);
    }

    // Contacts written down since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(contacts);
        return out;
    }

    engine::World world;
    engine::PhysicsWorld* physics = nullptr;
    std::vector<std::string> contacts;
};

using Contacts = std::vector<std::string>;

} // namespace physics_test
