#pragma once
// Drives the sound-options panel as a popup over its button: while rolled out it lets taps
// through (its group blocks no hits); a choice shows a tick on the chosen row for a moment,
// then rolls the panel out; the button shows the current mode's icon.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Image.h"
#include "engine/ui/UiImage.h"
#include "game/presentation/SoundOptions.h"

namespace game {

class SoundOptionsPopup : public engine::Component {
public:
    engine::Ref<SoundOptions> options;           // on the panel
    std::vector<engine::ObjectRef> ticks;        // one per choice, in the order off, effects, music
    engine::Ref<engine::UiImage> button_icon;    // on the button that opens the panel
    float confirm_seconds = 0.5f;                // the tick shows this long before the panel closes

    // A choice was made (bound after the option's own handler): 0 off, 1 effects, 2 music.
    void Chosen(int choice);
    // The button: rolls the panel in or out (SoundOptions::RollIn), ending a pending close.
    void Toggle();
    bool closing() const { return m_closeIn > 0; }

protected:
    void onStart() override;
    void update() override;

private:
    void Refresh();

    float m_closeIn = 0;
};

} // namespace game
