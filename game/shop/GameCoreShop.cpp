// GameCore's car shop: building the list, opening and closing the shop, applying the chosen car.
#include <charconv>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"
#include "game/content/CarPictures.h"
#include "game/flow/GameCore.h"
#include "game/platform/AdManager.h"
#include "game/presentation/MyLocale.h"
#include "game/shop/ShopItemButton.h"
#include "game/shop/ShopManager.h"
#include "game/vehicles/PlayerController.h"

namespace game {

namespace {

// Rows go downwards from the top of the list, 270 units apart.
constexpr float kFirstRowY = -300;
constexpr float kRowStep = 270;

void showSprite(engine::World& w, const char* name, const engine::Sprite& sprite) {
    if (auto* o = w.find(name))
        if (auto* img = o->getComponent<engine::UiImage>()) img->setSprite(sprite);
}

} // namespace

// Recounts from the stored flags instead of adjusting the old total, so repeated calls give the
// same result. Car 1 counts even when its key is missing.
void GameCore::CountUnlockedCars() {
    auto& prefs = world().prefs();
    unlocked_cars = 0;
    for (int k = 1; k <= carCount(); ++k)
        if (k == 1 || prefs.getInt("item" + std::to_string(k), 0) == 1) ++unlocked_cars;
}

void GameCore::PopulateShop() {
    auto& w = world();
    auto& prefs = w.prefs();
    // Keys of cars that do not exist are left alone, with a word in the log.
    for (const auto& [key, value] : prefs.values()) {
        if (key.rfind("item", 0) != 0 || key.size() == 4) continue;
        int k = 0;
        const char* b = key.data() + 4;
        const char* e = key.data() + key.size();
        auto [end, ec] = std::from_chars(b, e, k);
        if (ec == std::errc() && end == e && (k < 1 || k > carCount()))
            w.log().warning("stored \"" + key + "\" names no car (cars 1 to " + std::to_string(carCount()) + "); ignored");
    }

    shop_buttons.clear();
    auto* content = shop_content.get();
    glm::vec2 p{0, kFirstRowY};
    for (int i = 0; i < carCount() && content && shop_item_prefab; ++i) {
        const int k = i + 1;
        auto& row = w.clone(shop_item_prefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
        row.setName("item_shop_button");
        row.setParent(content, false);
        if (auto* rect = row.getComponent<engine::RectTransform>()) rect->setAnchoredPosition(p);
        if (auto* shop = row.getComponent<ShopItemButton>()) {
            if (shop->item) shop->item->setSprite(shop_images[static_cast<std::size_t>(i)]);
            shop->item_save_name = std::to_string(k);
            shop->item_id = k;
            // The designers' English name is the key of its translation, shown when the row starts
            // (the draw's prize reads it from the row).
            if (shop->item_name && i < static_cast<int>(shop_names.size())) {
                const std::string& name = shop_names[static_cast<std::size_t>(i)];
                shop->item_name->setText(name);
                auto& label = shop->item_name->object();
                auto* tag = label.getComponent<MyLocale>();
                (tag ? *tag : label.addComponent<MyLocale>()).text_id = name;
            }
            if (k == 1) {
                shop->ShowOwned();
                prefs.setInt("item1", 1); // saved with the next save of the store
            }
            if (shop->chosen_mark) shop->chosen_mark->setActive(false);
        }
        if (k != 1) shop_buttons.emplace_back(&row);
        p.y -= kRowStep;
    }
    CountUnlockedCars();
    ShopItemButton::MarkChosen(prefs.getInt("selected_item", 1));
}

void GameCore::SetCharacter() {
    character = world().prefs().getInt("selected_item", 1);
    // At least 1, so that car 1 remains a valid choice even with an empty car list.
    const int cars = std::max(carCount(), 1);
    if (character < 1 || character > cars) {
        world().log().warning("stored car " + std::to_string(character) + " does not exist; using car 1");
        // Just the working value falls back; the stored selection is not rewritten here.
        character = 1;
    }
    if (auto* pc = playerController()) pc->SetCarModel();
    ShopItemButton::MarkChosen(character);
}

void GameCore::GoShop() {
    content::carPictures(world()); // the shop shows every car
    Show(pnl_shop, true);
    ShowShopCard(true);
    const int i = character - 1;
    if (i >= 0 && i < carCount()) showSprite(world(), "img_chosen", shop_images[static_cast<std::size_t>(i)]);
}

void GameCore::CloseShop() {
    // The object tagged "Character" goes first; SetCharacter then rereads the selection, which the
    // shop may have changed, and has the player controller set the model.
    if (auto* o = world().findWithTag("Character")) world().remove(*o);
    SetCharacter();
    Show(pnl_shop, false);
}

void GameCore::ShowShopCard(bool visible) {
    auto* shop = pnl_shop.get();
    if (!shop) return;
    auto* group = shop->getComponent<engine::UiGroup>();
    if (!group) group = &shop->addComponent<engine::UiGroup>();
    group->setAlpha(visible ? 1.0f : 0.0f);
    group->setBlocksRaycasts(visible);
}

void GameCore::RepopulateShop() {
    // A rebuild starts from empty: every row (row 1 too), no locked rows, no count.
    if (auto* content = shop_content.get()) {
        // A copy of the child list, so that removing rows cannot disturb the loop. The name tested
        // below must match the one PopulateShop gives its rows.
        const std::vector<engine::SceneObject*> rows = content->children();
        for (auto* row : rows)
            if (row->name() == "item_shop_button" && !row->removed()) world().remove(*row);
    }
    shop_buttons.clear();
    // New rows add themselves in their onStart, so entries left from the old rows would mix with
    // them.
    if (auto* manager = world().findComponent<ShopManager>()) manager->locked_items.clear();
    unlocked_cars = 0;
    PopulateShop();
    RequestInterstitial();
}

} // namespace game
