// The car shop: the list, buying, choosing, and the owned state of rows.
#include "game/ShopFixture.h"

using namespace gametest;

namespace {

// Checks buying and choosing cars against the shop's rows, the stored keys and the pictures. A car
// counts as owned when its key, "item" plus its number, holds 1, and selected_item names the
// chosen one; row methods change both at once, while the player's model follows only when the shop
// closes. Keys are written before start(n), which counts the owned cars, and openShop() has to
// come before a row is used.
class Shop : public ShopTest {};

// The reference to the buy button turns empty once the car is owned, so ownership is read from it
// and not from a visible flag.
bool hasBuyButton(const game::ShopItemButton& row) { return static_cast<bool>(row.button); }
// This is the button of the row itself, which chooses the car, and not the buy button.
bool selectable(const game::ShopItemButton& row) { return row.object().getComponent<engine::Button>()->interactable(); }
// Finds the object by name and needs both it and its image to exist.
const std::string& pictureOn(engine::World& w, const char* name) {
    return w.find(name)->getComponent<engine::UiImage>()->sprite().name;
}

TEST_F(Shop, FirstLaunchOwnsOnlyCarOneAndListsTheOthersAsLocked) {
    start(4);
    EXPECT_EQ(w->prefs().getInt("item1"), 1);
    EXPECT_EQ(s.core->unlocked_cars, 1);
    EXPECT_EQ(s.core->character, 1);
    // This holds right after start(), before the shop has been opened.
    EXPECT_EQ(s.core->shop_buttons.size(), 3u) << "rows 2 to N";
    openShop();
    ASSERT_EQ(s.rows().size(), 4u);
    EXPECT_FALSE(hasBuyButton(s.row(1)));
    EXPECT_TRUE(selectable(s.row(1)));
    for (int k = 2; k <= 4; ++k) {
        EXPECT_TRUE(hasBuyButton(s.row(k))) << k;
        EXPECT_FALSE(selectable(s.row(k))) << k;
        EXPECT_EQ(s.row(k).item_save_name, std::to_string(k));
        EXPECT_EQ(s.row(k).item_name->text(), "car " + std::to_string(k));
        EXPECT_EQ(s.row(k).item->sprite().name, "car_" + std::to_string(k));
    }
    EXPECT_EQ(s.manager->locked_items.size(), 3u);
    EXPECT_EQ(pictureOn(*w, "img_chosen"), "car_1");
    // Rows go down 270 units apart from (0, -300).
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(s.row(k).object().getComponent<engine::RectTransform>()->anchoredPosition(),
                  glm::vec2(0, -300 - 270 * (k - 1)));
    // The two marks exclude each other: the chosen car shows only the chosen mark, so with one
    // owned car no row shows the owned mark.
    EXPECT_TRUE(s.row(1).chosen_mark->activeSelf());
    EXPECT_FALSE(s.row(2).chosen_mark->activeSelf());
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(s.row(k).owned_mark->activeSelf()) << k;
}

TEST_F(Shop, OwnedCarsThatAreNotChosenSayTheyCanBeDriven) {
    w->prefs().setInt("money", 100);
    start(3);
    openShop();
    s.row(2).UnlockButton(); // bought and chosen
    EXPECT_TRUE(s.row(2).chosen_mark->activeSelf());
    EXPECT_FALSE(s.row(2).owned_mark->activeSelf());
    EXPECT_TRUE(s.row(1).owned_mark->activeSelf());
    EXPECT_FALSE(s.row(3).owned_mark->activeSelf()) << "still locked";
    // Choosing an owned car costs nothing and swaps the marks of the two rows.
    s.row(1).SelectButton();
    EXPECT_FALSE(s.row(1).owned_mark->activeSelf());
    EXPECT_TRUE(s.row(2).owned_mark->activeSelf());
}

TEST_F(Shop, OnlyAStoredOneOwnsACar) {
    // A missing key, 0 and 2 all mean locked; only the exact value 1 counts.
    w->prefs().setInt("item2", 0);
    w->prefs().setInt("item3", 2);
    w->prefs().setInt("item4", 1);
    start(4);
    openShop();
    EXPECT_TRUE(hasBuyButton(s.row(2)));
    EXPECT_TRUE(hasBuyButton(s.row(3)));
    EXPECT_FALSE(hasBuyButton(s.row(4)));
    EXPECT_TRUE(selectable(s.row(4)));
    EXPECT_EQ(s.manager->locked_items.size(), 2u);
    // Car 1, which is owned from the start, and car 4.
    EXPECT_EQ(s.core->unlocked_cars, 2);
}

TEST_F(Shop, BuyingNeedsThePriceAndChoosesTheCarButTheModelWaitsForClosing) {
    struct Case { int money; bool bought; int left; };
    // The cases sit at the limit: exactly the price, one below it and 30 above it, where the 30
    // must remain.
    for (const Case c : {Case{ShopGame::kPrice, true, 0}, Case{ShopGame::kPrice - 1, false, ShopGame::kPrice - 1},
                         Case{ShopGame::kPrice + 30, true, 30}}) {
        SCOPED_TRACE(c.money);
        resetStatics();
        w = makeWorld();
        w->prefs().setInt("money", c.money);
        start(3);
        openShop();
        s.row(3).UnlockButton();
        EXPECT_EQ(s.core->money, c.left);
        // The default -1 tells a missing key from a balance of 0, which is the right result of the
        // first case.
        EXPECT_EQ(w->prefs().getInt("money", -1), c.left) << "a purchase stores the money at once";
        EXPECT_EQ(hasBuyButton(s.row(3)), !c.bought);
        EXPECT_EQ(selectable(s.row(3)), c.bought);
        // Without a purchase the key may be missing, and the default 1 then stands for the first
        // car.
        EXPECT_EQ(w->prefs().getInt("selected_item", 1), c.bought ? 3 : 1);
        EXPECT_EQ(pictureOn(*w, "img_chosen"), c.bought ? "car_3" : "car_1");
        EXPECT_EQ(pictureOn(*w, "img_active_car"), c.bought ? "car_3" : "car_1");
        EXPECT_EQ(s.core->unlocked_cars, c.bought ? 2 : 1);
        // The model changes with closing the shop.
        EXPECT_TRUE(s.g.player->models[0]->activeSelf());
        s.core->CloseShop();
        EXPECT_EQ(s.g.player->models[2]->activeSelf(), c.bought);
        EXPECT_FALSE(s.core->pnl_shop->activeSelf());
    }
}

TEST_F(Shop, WithoutInGameMoneyNothingIsSoldAndNoPriceShows) {
    w->prefs().setInt("money", 1000);
    start(3);
    // Switched off before the shop opens, so the rows are set up without prices.
    s.core->items_for_ingame_money = false;
    openShop();
    // 1000 would cover the price, so only the switch can stop this sale.
    s.row(2).UnlockButton();
    EXPECT_EQ(s.core->money, 1000);
    EXPECT_TRUE(hasBuyButton(s.row(2)));
    for (auto* row : s.rows()) EXPECT_FALSE(row->in_game_sell_info->activeSelf());
}

// A car won in the draw is owned at once: no buy button to pay for it again.
TEST_F(Shop, ACarWonElsewhereShowsOwnedAtOnceAndIsNeverPaidTwice) {
    w->prefs().setInt("money", 500);
    start(3);
    openShop();
    // Choosing a locked row makes its car owned without touching the balance.
    s.row(2).SelectButton(); // as the draw hands over its prize
    EXPECT_FALSE(hasBuyButton(s.row(2)));
    EXPECT_TRUE(selectable(s.row(2)));
    EXPECT_EQ(s.core->unlocked_cars, 2);
    // A stale buy button (here: a key written behind the row's back) takes no money.
    w->prefs().setInt("item3", 1);
    // The row must look at the stored key again before it charges; its button alone still says the
    // car is for sale.
    s.row(3).UnlockButton();
    EXPECT_EQ(s.core->money, 500);
    EXPECT_FALSE(hasBuyButton(s.row(3)));
}

TEST_F(Shop, TheGetNewCarButtonGoesOnceEveryCarIsOwned) {
    // Each car costs 100 here, so both purchases leave 200. That would pay for a draw, so the
    // button disappears because no car is locked and not for lack of money.
    w->prefs().setInt("money", 400);
    start(3);
    ASSERT_TRUE(s.core->btn_get_new_car->activeSelf());
    openShop();
    s.row(2).UnlockButton();
    EXPECT_TRUE(s.core->btn_get_new_car->activeSelf()) << "300 left and car 3 still locked";
    s.row(3).UnlockButton();
    EXPECT_EQ(s.core->unlocked_cars, 3);
    EXPECT_FALSE(s.core->btn_get_new_car->activeSelf());
    EXPECT_FALSE(s.core->pnl_to_go->activeSelf()) << "nothing left to save up for";
}

TEST_F(Shop, ClosingRemovesTheCharacterObjectAndAppliesTheChoice) {
    // The choice and its ownership are both stored before start(), so no purchase takes part in
    // this test.
    w->prefs().setInt("selected_item", 2);
    w->prefs().setInt("item2", 1);
    start(3);
    auto& preview = w->createObject("preview");
    preview.setTag("Character");
    s.core->GoShop();
    s.core->CloseShop();
    // A frame runs before the search so that a removal carried out at the end of a frame counts as
    // well.
    frames(*w, 1);
    EXPECT_EQ(w->findWithTag("Character"), nullptr);
    EXPECT_EQ(s.core->character, 2);
    EXPECT_TRUE(s.g.player->models[1]->activeSelf());
}

TEST_F(Shop, ARebuildStartsFromEmpty) {
    // With cars 1 and 3 owned, cars 2 and 4 are left in the locked list.
    w->prefs().setInt("item3", 1);
    start(4);
    openShop();
    ASSERT_EQ(s.manager->locked_items.size(), 2u);
    const int interstitials = ads(*w).interstitials;
    s.core->RepopulateShop();
    frames(*w, 2);
    // Appending to the old list would give 8 rows, 6 shop buttons and 4 locked entries, so each
    // count below shows that its list was emptied first.
    EXPECT_EQ(s.rows().size(), 4u) << "row 1 of the old list is gone too";
    EXPECT_EQ(s.core->unlocked_cars, 2);
    EXPECT_EQ(s.core->shop_buttons.size(), 3u);
    EXPECT_EQ(s.manager->locked_items.size(), 2u);
    // A reference to a removed row reads as false, so entries left over from the old list would
    // show up here.
    for (auto& row : s.manager->locked_items) EXPECT_TRUE(row) << "no removed rows";
    EXPECT_EQ(ads(*w).interstitials, interstitials + 1);
}

TEST_F(Shop, StoredKeysOfCarsThatDoNotExistAreIgnoredWithALogLine) {
    // With three cars the valid numbers are 1 to 3; these keys lie below, above and, with the
    // minus sign, outside the range altogether.
    w->prefs().setInt("item0", 1);
    w->prefs().setInt("item7", 1);
    w->prefs().setInt("item-2", 1);
    start(3);
    EXPECT_EQ(s.core->unlocked_cars, 1);
    // Each bad key gets its own line, and none of them adds to the number of owned cars.
    EXPECT_EQ(logCount("names no car"), 3);
    EXPECT_TRUE(logHas("\"item7\" names no car"));
}

} // namespace
