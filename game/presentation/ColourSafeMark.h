#pragma once
// Marks that only the colour-safe palette shows (a rim round a hole, a frame under a pickup, a
// dashed ring under a car of the chain), so that what matters in a round differs by shape and
// brightness as well as by colour. Shown and hidden at once when the setting changes.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class AccessibilitySettings;

class ColourSafeMark : public engine::Component {
public:
    // Set by the scene: the marks (children of this object or of its parts), hidden when built.
    std::vector<engine::ObjectRef> marks;
    // Shown only once this object's car has joined the chain (a loose car has its own marker).
    bool chain_only = false;

protected:
    void onStart() override;
    void update() override;

private:
    bool wanted() const;
    const AccessibilitySettings* m_settings = nullptr;
    int m_shown = -1;  // -1: not applied yet
};

} // namespace game
