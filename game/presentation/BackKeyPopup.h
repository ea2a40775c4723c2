#pragma once
// A modal panel over the screens (the shop, the draw, the gift, the award confirmation, the
// settings, the consent question, the rating prompt) that owns the back key while it is shown.
// One rule: the topmost shown panel gets the press and nothing under it sees it (no exit
// question opens hidden under a panel). Without `close` the key does nothing there.
// On the panel's own object, so that it counts only while the panel is shown.
#include <functional>

#include "engine/core/Component.h"

namespace engine { class World; }

namespace game {

class BackKeyPopup : public engine::Component {
public:
    std::function<void()> close;  // designer: what the back key does to the panel

    // The shown popup drawn last (the topmost), or none.
    static BackKeyPopup* topmost(const engine::World& w);
    void Close() { if (close) close(); }
};

} // namespace game
