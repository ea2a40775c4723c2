#pragma once
// A car's part in how the chain reads, on every loose car: while loose it remembers where it
// stands; when it joins the chain it shows its ring (the chain's colour, under each car of
// yours), tells the chain's look about itself, and its models travel over a few frames from
// where it stood to its place, which the rules put it at in one step. Only the models move:
// the car's own object, which the rules read and move, is left alone.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class ChainLook;
class FollowerController;

class ChainMember : public engine::Component {
public:
    // Designer values.
    float travel_seconds = 0.22f;
    engine::ObjectRef ring;   // shown once the car is in the chain; set by the scene

    FollowerController* follower() const { return m_follower.get(); }
    bool joined() const { return m_joined; }
    bool travelling() const { return m_travelLeft > 0; }

protected:
    void onStart() override;
    void update() override;

private:
    void Join();
    void Travel(float dt);

    struct ModelPose {
        engine::ObjectRef model;
        glm::vec3 position;
        glm::quat rotation;
    };
    engine::Ref<FollowerController> m_follower;
    engine::Ref<ChainLook> m_look;
    std::vector<ModelPose> m_models;  // as built, in the car's frame
    glm::vec3 m_stoodAt{0.0f};
    glm::quat m_stoodTurned{1, 0, 0, 0};
    float m_travelLeft = 0;
    bool m_joined = false;
};

} // namespace game
