/*
 * Extends the scene that MiniGame::build makes, hanging the further objects on the same GameCore,
 * and gives tests a fixture to drive it. The order is fixed: SetUp makes the world and its clock,
 * start() loads the scene and runs a frame, and openShop() comes before any use of the rows. The
 * pointers in ShopGame are not owners; they belong to the world's objects of one particular build.
 */
#pragma once
// The mini game with the shop and rewards added: shop rows built from a plain template, the draw
// panel's objects, the free gift and the awards on the controller's object. A scripted wall
// clock stands still until a test moves it.
#include "GameFixture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/shop/Awards.h"
#include "game/shop/FreeGiftManager.h"
#include "game/shop/ShopItemButton.h"
#include "game/shop/ShopManager.h"

namespace gametest {

struct ShopGame {
    MiniGame g;
    game::GameCore* core = nullptr;
    game::ShopManager* manager = nullptr;
    game::FreeGiftManager* gift = nullptr;
    game::Awards* awards = nullptr;

    // One price for every row, so a test can work out what a purchase leaves without looking at
    // the car.
    static constexpr int kPrice = 50;

    // Needs nothing but the world, so it can serve as the template from which rows are made. The
    // parts are children of the row and are wired to its ShopItemButton here. There are two
    // buttons: the row's own, which starts disabled, and the one for buying on the child btn_buy.
    static engine::SceneObject& buildRow(engine::World& w) {
        auto& row = w.createObject("row");
        row.addComponent<engine::RectTransform>();
        row.addComponent<engine::Button>().setInteractable(false);
        auto& shop = row.addComponent<game::ShopItemButton>();
        shop.price = kPrice;
        auto& buy = w.createObject("btn_buy", &row);
        buy.addComponent<engine::UiImage>();
        buy.addComponent<engine::Button>();
        shop.button = &buy;
        shop.in_game_sell_info = &w.createObject("in_game_sell_info", &row);
        shop.item = &w.createObject("item", &row).addComponent<engine::UiImage>();
        shop.item_name = &w.createObject("item_name", &row).addComponent<engine::UiText>();
        shop.chosen_mark = &w.createObject("img_row_chosen", &row);
        shop.owned_mark = &w.createObject("t_row_owned", &row);
        return row;
    }

    // The scene function fills a shared struct, but the caller gets a copy, made once loadScene
    // has run the build. After a reload the shared struct is new while the copy still points at
    // the objects of the earlier build.
    static ShopGame load(engine::World& w, int cars = 3) {
        auto latest = std::make_shared<ShopGame>();
        w.registerScene("game", [latest, cars](engine::World& world) { *latest = build(world, cars); });
        w.loadScene("game");
        return *latest;
    }

    static ShopGame build(engine::World& w, int cars) {
        ShopGame s;
        s.g = MiniGame::build(w, cars);
        auto& core = *s.g.core;
        s.core = &core;
        // Cars count from 1 and the lists from 0: with three cars, car_1 to car_3 go to places 0
        // to 2. MiniGame::build has already added one image per car, so these are only named,
        // while the shop names are added here.
        for (int k = 1; k <= cars; ++k) {
            core.shop_images[static_cast<std::size_t>(k - 1)].name = "car_" + std::to_string(k);
            core.shop_names.push_back("car " + std::to_string(k));
        }
        core.shop_content = &w.createObject("shop_content", core.pnl_shop.get());
        core.shop_item_prefab = engine::Template(buildRow);
        s.manager = &w.createObject("ShopManager").addComponent<game::ShopManager>();
        // No field keeps these two, so they have to be looked up in the world by name.
        w.createObject("img_chosen").addComponent<engine::UiImage>();
        w.createObject("img_active_car").addComponent<engine::UiImage>();

        auto& mark = w.createObject("img_question_mark", core.pnl_getnewcar.get());
        mark.addComponent<engine::RectTransform>();
        core.img_question_mark = &mark.addComponent<engine::UiImage>();
        mark.addComponent<engine::Animator>().addClip("go", engine::UiClip::scalePop());
        core.spr_question_mark = engine::Sprite{std::make_shared<engine::Image>(2, 2), {0, 0}, {1, 1}, "question_mark"};
        core.btn_win_new_car = &w.createObject("btn_win_new_car", core.pnl_getnewcar.get());
        core.btn_back_new_car = &w.createObject("btn_back_new_car", core.pnl_getnewcar.get());
        core.btn_play_new_car = &w.createObject("btn_play_new_car", core.pnl_getnewcar.get());

        // The gift and the awards sit on the controller's object.
        auto& gift = core.object().addComponent<game::FreeGiftManager>();
        s.gift = &gift;
        // Without a parent the object stands at the top of the scene, where hiding a panel does
        // not hide it.
        auto obj = [&](const char* name, engine::SceneObject* parent = nullptr) {
            return engine::ObjectRef(&w.createObject(name, parent));
        };
        gift.pnl_free_gift = obj("pnl_free_gift");
        gift.btn_show_free_gift = obj("btn_show_free_gift", core.pnl_start.get());
        gift.t_next_free_gift_in = obj("t_next_free_gift_in", core.pnl_start.get());
        gift.t_next_free_gift_in->addComponent<engine::UiText>();
        gift.img_free_gift = obj("img_free_gift", gift.pnl_free_gift.get());
        gift.img_free_gift->addComponent<engine::Animator>().addClip("go", engine::UiClip::scalePop(1.2f, 0.5f));
        gift.img_free_gift_money = obj("img_free_gift_money", gift.pnl_free_gift.get());
        gift.t_free_gift_money = &w.createObject("t_free_gift_money").addComponent<engine::UiText>();
        gift.btn_free_gift_get = obj("btn_free_gift_get", gift.pnl_free_gift.get());
        gift.btn_free_gift_continue = obj("btn_free_gift_continue", gift.pnl_free_gift.get());
        gift.free_gift_time_seq = {5, 30, 120};
        gift.img_free_gift->addComponent<engine::RectTransform>();
        // As in the game: neither the button nor the countdown shows before the first check.
        gift.btn_show_free_gift->setActive(false);
        gift.t_next_free_gift_in->setActive(false);
        gift.pnl_free_gift->setActive(false);

        // Shares the object with GameCore and the gift, so all three live and go together. The
        // confirm panel is hidden only after its text has been made.
        auto& awards = core.object().addComponent<game::Awards>();
        s.awards = &awards;
        awards.pnl_confirm = obj("pnl_confirm");
        awards.t_award = &w.createObject("t_award", awards.pnl_confirm.get()).addComponent<engine::UiText>();
        awards.pnl_confirm->setActive(false);
        return s;
    }

    // The rows of the latest build, in car order.
    std::vector<game::ShopItemButton*> rows() const {
        std::vector<game::ShopItemButton*> out;
        for (auto* r : core->shop_content->getComponentsInChildren<game::ShopItemButton>(true)) out.push_back(r);
        return out;
    }
    // row(1) is the first row. at() throws for a car that has no row, as when the shop has not
    // made them yet. Each call searches the scene again, so nothing is kept from before.
    game::ShopItemButton& row(int car) const { return *rows().at(static_cast<std::size_t>(car - 1)); }
};

// A wall clock fixed at 2026-12-23 10:00:00 UTC (zone offset 0).
inline engine::ManualClock& manualClock(engine::World& w) {
    // With offset 0 both ways, local time equals UTC and results do not depend on the zone of the
    // machine running the test.
    class Utc final : public engine::TimeZone {
    public:
        int offsetAtUtc(std::int64_t) const override { return 0; }
        int offsetForLocal(std::int64_t) const override { return 0; }
    };
    auto zone = std::make_shared<Utc>();
    auto start = engine::DateTime::fromLocal(2026, 12, 23, 10, 0, 0, *zone);
    auto clock = std::make_unique<engine::ManualClock>(*start, zone);
    // Taken before the move, which hands over the pointer but leaves the clock where it is. The
    // reference is good while the world keeps this clock.
    auto& ref = *clock;
    w.setClock(std::move(clock));
    return ref;
}

// A started shop game in its own world, with the scripted clock.
class ShopTest : public GameTest {
protected:
    // The clock is replaced before any scene exists, so components see the scripted time from
    // their first frame. The scene is left to start(), which lets a test prepare the world or
    // choose the number of cars first.
    void SetUp() override {
        GameTest::SetUp();
        w = makeWorld();
        clock = &manualClock(*w);
    }
    void start(int cars = 3) {
        s = ShopGame::load(*w, cars);
        frames(*w, 1);
    }
    // Opens the shop so that its rows start.
    void openShop() {
        s.core->GoShop();
        frames(*w, 1);
    }
    bool logHas(const std::string& part) {
        for (const auto& l : w->log().lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not matches: a line that has the text twice adds one. The log covers the whole
    // test so far, so compare with an earlier count to judge a single step.
    int logCount(const std::string& part) {
        int n = 0;
        for (const auto& l : w->log().lines())
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    // Owns all that clock and s point to, so neither may be used once it is reset.
    std::unique_ptr<engine::World> w;
    engine::ManualClock* clock = nullptr;
    ShopGame s;
};

} // namespace gametest
