#pragma once
// Pays the awards for what the player does outside the game: rating the game, sharing a
// screenshot, visiting a web page. Using an award stores what it owes under "award_pending" in
// the same save that marks the button used, so no trip can lose it. The amount owed is paid
// once, when the application resumes after the trip, or at the next scene load or launch,
// whichever comes first (a trip whose return never reaches the game still pays), and confirmed
// on pnl_confirm. The video reward is paid through the same confirmation (GameCore).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiText.h"

namespace engine { class PreferenceStore; }

namespace game {

class Awards : public engine::Component {
public:
    // The preference key of the money owed for awards used and not yet paid.
    static constexpr const char* kPendingKey = "award_pending";

    engine::ObjectRef pnl_confirm;
    bool was_away = false;
    // What the award button used last handed over; cleared by the payment, so each award pays once.
    int to_be_awarded = 0;
    engine::Ref<engine::UiText> t_award;

    // Adds an award's amount to what is owed, in the store (saved by the caller, with the use).
    static void Owe(engine::PreferenceStore& prefs, int amount);
    // What is owed in the store (0 when nothing; a stored value below 0 reads as 0).
    static int Owed(const engine::PreferenceStore& prefs);

    // Trips out of the game.
    void RateForMoney();
    // Shares through the scene's first Share component.
    void ShareForMoney();
    void OpenURL(const std::string& url);

    // Shows "+ amt" on the confirmation panel, adds the money, saves it and re-evaluates the
    // get-new-car button.
    void ConfirmAward(int amt);
    // The confirmation's OK button.
    void CloseConfirm();

protected:
    // A scene load or launch pays what an earlier scene owed.
    void onStart() override;
    void onResume() override;

private:
    // Pays what is owed, if anything: the money and the cleared debt go in one save.
    void PayOwed();
};

} // namespace game
