#pragma once
// One row of the car shop. The row's root is its select button (enabled once the car is owned);
// `button` is the buy button, removed once the car is owned. While the money is short of the
// price the buy button is drawn greyed; pressing it then does nothing.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game {

class ShopItemButton : public engine::Component {
public:
    engine::ObjectRef button;               // the buy button
    engine::ObjectRef in_game_sell_info;    // the price, may be empty
    engine::Ref<engine::UiImage> item;      // the car's picture
    engine::Ref<engine::UiText> item_name;
    std::string item_save_name;             // the car number in decimal; "999" never joins the draw
    int item_id = 0;                        // the car number
    int price = 0;

    // Presentation only: the mark of the chosen car, the one of an owned car that is not chosen,
    // and the buy button's colours.
    engine::ObjectRef chosen_mark;
    engine::ObjectRef owned_mark;
    glm::vec4 buy_colour{1, 1, 1, 1};
    glm::vec4 short_colour{0.5f, 0.5f, 0.5f, 1};

    // Buys the car with in-game money (nothing when the money is short, buying is switched off
    // or the car is already owned).
    void UnlockButton();
    // Chooses the car, which also makes it owned (the draw hands its prize over this way).
    void SelectButton();

    // Whether the car's key says it is owned.
    bool Owned() const;
    // The owned state: no buy button and no price, the select button enabled.
    void ShowOwned();

    // Marks the row of the chosen car (and the other owned ones) among all rows of the shop list.
    static void MarkChosen(int chosen);

protected:
    void onStart() override;
    void update() override;

private:
    // Both pictures of the chosen car show this row's car; "selected_item" := item_id.
    void Choose();
    // After any change of ownership: the controller recounts and re-evaluates the draw button.
    void OwnershipChanged();
};

} // namespace game
