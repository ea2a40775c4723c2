#pragma once
// One award button: it shows its amount, can be used once, and then hides for good. Its use is
// stored under a key equal to its object's name, so every award button needs a name of its own.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiText.h"

namespace game {

class Award : public engine::Component {
public:
    int money = 50;
    engine::Ref<engine::UiText> t_text;

    // Hands the amount to the scene's Awards, hides the button and stores its use
    // together with what it owes (Awards pays it).
    void UseAward();

protected:
    void onActivate() override;
};

} // namespace game
