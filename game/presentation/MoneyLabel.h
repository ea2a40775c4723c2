#pragma once
// A text that shows the controller's money while it is shown (a second counter, on screens
// that cover the title's).
#include "engine/core/Component.h"

namespace game {

class MoneyLabel : public engine::Component {
protected:
    void update() override;
};

} // namespace game
