#pragma once
// Switches between named panels by moving them: the panel of the given name slides to v_on,
// every other one to v_off. Panels stay where the scene placed them until the first SetPanel.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiText.h"

namespace game {

class ManageUI : public engine::Component {
public:
    engine::Ref<engine::UiText> message;
    glm::vec2 v_off{1100, 0};
    glm::vec2 v_on{0, 0};
    std::string prev_pnl = "pnl_title";
    std::string curr_pnl = "pnl_title";
    std::vector<engine::ObjectRef> panels;

    // Every panel named exactly pnl_name goes on screen, all others off (a name no panel bears
    // moves them all off).
    void SetPanel(const std::string& pnl_name);
    // Back to the panel before the current one; twice in a row switches back and forth.
    void SetPrevPanel();
    // The message text first, then the panel "pnl_message".
    void SetMessage(const std::string& str);
};

} // namespace game
