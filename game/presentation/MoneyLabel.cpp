/*
 * Compares the money with the text on each update and writes only a difference; without a GameCore
 * or a text it does nothing.
 */
#include "game/presentation/MoneyLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameCore.h"

namespace game {

void MoneyLabel::update() {
    const GameCore* core = GameCore::instance.get();
    auto* text = object().getComponent<engine::UiText>();
    if (!core || !text) return;
    const std::string shown = std::to_string(core->money);
    if (text->text() != shown) text->setText(shown);
}

} // namespace game
