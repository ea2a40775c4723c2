#pragma once
// Pays the awards for what the player does outside the game: rating the game, sharing a
// screenshot, visiting a web page. A trip operation sends the player out; when the application
// resumes after it, the amount the award button handed over is paid once and confirmed on
// pnl_confirm. The video reward is paid through the same confirmation (GameCore).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiText.h"

namespace game {

class Awards : public engine::Component {
public:
    engine::ObjectRef pnl_confirm;
    bool was_away = false;
    // What the next resume after a trip pays; cleared by the payment, so each award pays once.
    int to_be_awarded = 0;
    engine::Ref<engine::UiText> t_award;

    // Trips out of the game.
    void RateForMoney();
    // Shares through the scene's first Share component.
    void ShareForMoney();
    void OpenURL(const std::string& url);

    // Shows "+ amt" on the confirmation panel, adds the money and saves it.
    void ConfirmAward(int amt);
    // The confirmation's OK button.
    void CloseConfirm();

protected:
    void onResume() override;
};

} // namespace game
