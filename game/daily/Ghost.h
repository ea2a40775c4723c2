#pragma once
// The day's best attempt, driving along in a daily run: its car and its chain follow the poses
// it recorded, see-through, one recorded frame a frame from the first frame whose fixed steps
// move this round's car (as the attempt's first pose was the car's after its first moving
// frame, live or played back alike).
// Its cars are drawn and nothing else (no collider, no body, no trigger, no sound, no random
// number), so it touches nothing and changes nothing of the round. It vanishes after the frame
// its round crashed in.
//
// How it looks follows the player's settings: its cars' colours washed towards a pale blue (in
// copies of their meshes), so no round's car (all opaque and bright) looks like it, breathing
// slowly between fainter and stronger; under reduced motion they hold still at one strength;
// under the colour-safe palette they are pale greys (no hue to mix up with the chain's blue marks
// or the white and yellow ones); its chain has no marks on the ground.
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/replay/ReplayFile.h"

namespace engine {
class Mesh;
class MeshRenderer;
}

namespace game {

class PlayerController;

class Ghost : public engine::Component {
public:
    // How long after the car before it each car of a chain drives (as the followers do).
    static constexpr double kChainDelay = 0.5;
    // How see-through it is: the mean strength, and how far it breathes either way (over
    // kBreathSeconds) when motion is not reduced.
    static constexpr float kAlpha = 0.5f, kBreath = 0.1f;
    static constexpr double kBreathSeconds = 1.6;
    // Its cars' own colours (the models' vertex colours), washed this far towards kWash.
    static constexpr glm::vec3 kWash{0.8f, 0.92f, 1.0f};
    static constexpr float kWashShare = 0.7f;
    // The colour-safe palette's ghost: pale greys, no hue (the model's brightness kept a little,
    // so its shape still reads).
    static constexpr float kGreyFloor = 0.62f, kGreyShare = 0.3f;

    // Set by the scene before the start: what it drives, its car and its chain's cars (nearest
    // first).
    GhostTrack track;
    engine::ObjectRef car;
    std::vector<engine::ObjectRef> chain;

    // The recorded frame shown (counted from the frame the attempt set off in) and its pose, or
    // -1 and null (before the start, after the end).
    int frame() const { return m_frame; }
    const ReplayPose* pose() const;
    // The alpha its cars are drawn with this frame.
    float alpha() const { return m_alpha; }

protected:
    void onStart() override;
    void physicsStep() override;
    void update() override;

private:
    struct Look {
        std::shared_ptr<engine::Mesh> mesh, lowDetail;
    };
    struct Part {
        engine::Ref<engine::MeshRenderer> renderer;
        Look washed, grey; // its meshes with the vertex colours of either look
    };
    void place(engine::SceneObject& o, const ReplayPose& p);
    void hide();
    // The colours and alpha for the settings and the time into the track.
    void tint(double seconds);

    engine::Ref<PlayerController> m_player; // this round's car, found at the start
    std::vector<Part> m_parts;
    std::vector<double> m_endTimes; // the recorded time at the end of each frame of the track
    bool m_started = false; // a fixed step moved this round's car
    bool m_ended = false;
    std::size_t m_elapsed = 0; // frames shown since the car set off
    int m_frame = -1;
    float m_alpha = kAlpha;
    std::uint32_t m_settingsRevision = 0;
    bool m_tinted = false;
    bool m_grey = false;
};

} // namespace game
