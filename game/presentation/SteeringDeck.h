#pragma once
// The layer the steering buttons stand on, over the running screen. It reaches the window's
// sides, so on a landscape screen the buttons sit in its lower corners rather than beside the
// portrait column, and it fades out at once when the round ends: the buttons have nothing
// left to steer. On a RectTransform with a UiGroup, under the running screen in the SafeFrame.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class SafeFrame;

class SteeringDeck : public engine::Component {
public:
    float fade_seconds = 0.12f; // designer: from the crash to gone, in real time

protected:
    void onStart() override;
    void update() override;

private:
    void Place();

    engine::Ref<SafeFrame> m_frame;
};

} // namespace game
