#pragma once
// Hides its object from the third launch on.
#include "engine/core/Component.h"

namespace game {

class HideObject : public engine::Component {
protected:
    void onStart() override;
};

} // namespace game
