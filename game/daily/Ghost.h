#pragma once
// The day's best attempt, driving along in a daily run: its car and its chain follow the poses
// it recorded, frame by frame from the moment the player's car sets off, half transparent. It
// has no collider and no body, so it touches nothing and changes nothing of the round. It
// vanishes at the frame its round ended.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/replay/ReplayFile.h"

namespace game {

class Ghost : public engine::Component {
public:
    // How long after the car before it each car of a chain drives (as the followers do).
    static constexpr double kChainDelay = 0.5;

    // Set by the scene: the attempt (with its poses), its car and its chain's cars, nearest first.
    Replay attempt;
    engine::ObjectRef car;
    std::vector<engine::ObjectRef> chain;

    // The recorded frame shown, or none (before the start, after the end).
    const ReplayPose* pose() const;
    int frame() const { return m_frame; }

protected:
    void onStart() override;
    void update() override;

private:
    void place(engine::SceneObject& o, const ReplayPose& p);
    void hide();

    std::vector<double> m_endTimes; // the recorded time at the end of each frame
    bool m_started = false;
    int m_elapsed = 0;  // frames since the car set off
    int m_frame = -1;
};

} // namespace game
