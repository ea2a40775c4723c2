/*
 * Runs one shop row, from its locked or owned look to buying and choosing its car. Ownership lives
 * in the store under "item" plus item_save_name, the choice under "selected_item" as item_id, so
 * both fields must be set before the row starts. UnlockButton takes the price and SelectButton
 * does not; both then pass through Choose, ShowOwned and OwnershipChanged.
 */
#include "game/shop/ShopItemButton.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/flow/GameCore.h"
#include "game/shop/ShopManager.h"

namespace game {

namespace {

void showPicture(engine::World& w, const char* name, const engine::Sprite& sprite) {
    if (auto* o = w.find(name))
        if (auto* img = o->getComponent<engine::UiImage>()) img->setSprite(sprite);
}

} // namespace

bool ShopItemButton::Owned() const {
    return world().prefs().getInt("item" + item_save_name, 0) == 1;
}

void ShopItemButton::ShowOwned() {
    // This can run twice for a row: PopulateShop calls it for car 1 and onStart calls it again.
    if (button) world().remove(*button.get());
    if (in_game_sell_info) in_game_sell_info->setActive(false); // an owned car has no price
    if (auto* select = object().getComponent<engine::Button>()) select->setInteractable(true);
    if (owned_mark) owned_mark->setActive(item_id != world().prefs().getInt("selected_item", 1));
}

void ShopItemButton::onStart() {
    const GameCore* core = GameCore::instance.get();
    if (core && !core->items_for_ingame_money && in_game_sell_info) in_game_sell_info->setActive(false);
    if (Owned()) {
        ShowOwned();
        return;
    }
    if (item_save_name == "999") return;
    // The row stays listed after its car is won, so the draw filters the list through Owned.
    if (auto* manager = world().findComponent<ShopManager>()) manager->locked_items.emplace_back(&object());
}

void ShopItemButton::update() {
    // The buy button looks pressable only while the money covers the price.
    const GameCore* core = GameCore::instance.get();
    if (!core || !button) return;
    // Money equal to the price is enough, matching the test in UnlockButton.
    if (auto* img = button->getComponent<engine::UiImage>()) img->setColour(core->money >= price ? buy_colour : short_colour);
}

void ShopItemButton::UnlockButton() {
    GameCore* core = GameCore::instance.get();
    if (!core || !core->items_for_ingame_money) return;
    if (Owned()) {
        // Already won or bought (a stale buy button): never paid twice.
        ShowOwned();
        return;
    }
    // The tint from update does not disable the button, so the price is checked here: 99 money
    // against a price of 100 buys nothing.
    if (core->money < price) return;
    core->money -= price;
    core->UpdateMoney();
    auto& prefs = world().prefs();
    core->SaveMoney();
    prefs.setInt("item" + item_save_name, 1);
    prefs.save();
    ShowOwned();
    Choose();
    OwnershipChanged();
}

void ShopItemButton::SelectButton() {
    // The car and the choice of it in one save (the draw's price goes with it).
    world().prefs().setInt("item" + item_save_name, 1);
    // Choose saves the store, so the ownership key has to be set before it.
    Choose();
    ShowOwned();
    OwnershipChanged();
}

void ShopItemButton::Choose() {
    if (item) {
        showPicture(world(), "img_chosen", item->sprite());
        showPicture(world(), "img_active_car", item->sprite());
    }
    world().prefs().setInt("selected_item", item_id);
    world().prefs().save();
    MarkChosen(item_id);
}

// CountUnlockedCars recounts from the store, so the item key must be written before this call.
void ShopItemButton::OwnershipChanged() {
    if (GameCore* core = GameCore::instance.get()) {
        core->CountUnlockedCars();
        core->ResolveGetNewCar();
    }
}

// With car 3 chosen, row 3 gets the chosen mark, an owned row 2 the owned mark, and a locked row 4
// neither.
void ShopItemButton::MarkChosen(int chosen) {
    // Every row, the hidden shop's too.
    const GameCore* core = GameCore::instance.get();
    if (!core || !core->shop_content) return;
    for (auto* row : core->shop_content->getComponentsInChildren<ShopItemButton>(true)) {
        if (row->chosen_mark) row->chosen_mark->setActive(row->item_id == chosen);
        if (row->owned_mark) row->owned_mark->setActive(row->item_id != chosen && row->Owned());
    }
}

} // namespace game
