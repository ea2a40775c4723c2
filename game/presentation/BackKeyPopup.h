#pragma once
// A popup over the screens (the rating prompt) that the back key closes. While one is shown,
// the back key closes that popup and nothing else: the screens under it do not see the press.
// On the popup's own object, so that it counts only while the popup is shown.
#include <functional>

#include "engine/core/Component.h"

namespace engine { class World; }

namespace game {

class BackKeyPopup : public engine::Component {
public:
    std::function<void()> close;  // designer: what the back key does to the popup

    // The shown popup drawn last (the topmost), or none.
    static BackKeyPopup* topmost(const engine::World& w);
    void Close() { if (close) close(); }
};

} // namespace game
