/*
 * Shows one panel by moving it to v_on and the others to v_off, remembering one earlier name.
 */
#include "game/presentation/ManageUI.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ManageUI::SetPanel(const std::string& pnl_name) {
    // Naming the current panel again makes both names equal, so SetPrevPanel then stays on it.
    prev_pnl = curr_pnl;
    curr_pnl = pnl_name;
    for (auto& p : panels) {
        if (!p) continue;
        if (auto* rect = p->getComponent<engine::RectTransform>())
            rect->setAnchoredPosition(p->name() == pnl_name ? v_on : v_off);
    }
}

void ManageUI::SetPrevPanel() {
    const std::string target = prev_pnl; // SetPanel overwrites it
    SetPanel(target);
}

void ManageUI::SetMessage(const std::string& str) {
    if (message) message->setText(str);
    SetPanel("pnl_message");
}

} // namespace game
