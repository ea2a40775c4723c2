#include "game/scenes/ShopScreens.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/content/ShopPictures.h"
#include "game/flow/GameCore.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/presentation/AnimEvent.h"
#include "game/presentation/BackKeyPopup.h"
#include "game/presentation/Burst.h"
#include "game/presentation/FlyToTarget.h"
#include "game/presentation/MoneyLabel.h"
#include "game/presentation/SoundManager.h"
#include "game/scenes/TitleParts.h"
#include "game/scenes/Tuning.h"
#include "game/scenes/UiKit.h"
#include "game/shop/Award.h"
#include "game/shop/Awards.h"
#include "game/shop/FreeGiftManager.h"
#include "game/shop/ShopItemButton.h"
#include "game/shop/ShopManager.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

using engine::SceneObject;
using engine::World;
using glm::vec2;
using glm::vec4;
using namespace ui;

namespace {

// Functions in this unnamed namespace see these two before the kLeft and kRight that the
// using-directive brings in from ui, so a change here affects this file alone.
constexpr vec2 kLeft{0.0f, 0.5f};
constexpr vec2 kRight{1.0f, 0.5f};
constexpr vec4 kRow{1, 1, 1, 0.14f};
constexpr vec4 kDim{1, 1, 1, 0.75f};
constexpr vec4 kDarkInk{0.07f, 0.09f, 0.22f, 1};
// Shop rows: 250 units tall, 270 apart, the first one's bottom 300 below the list's top.
constexpr vec2 kRowSize{920, 250};
constexpr float kListTopGap = 50;

// A gold coin: the money icon.
engine::UiImage& coin(World& w, SceneObject& parent, const std::string& name, vec2 anchor, vec2 pos, float size) {
    // A corner radius of half the side turns the square into a disc; the ring does the same at
    // 0.66 of the size with a radius of 0.33. Both ignore raycasts, so a coin laid on a button
    // doesn't take its taps.
    auto& c = image(w, parent, name, anchor, pos, {size, size}, kGold, size / 2);
    c.setRaycastTarget(false);
    auto& ring = image(w, c.object(), name + "_ring", kCentre, {0, 0}, {size * 0.66f, size * 0.66f},
                       {0.9f, 0.64f, 0.08f, 1}, size * 0.33f);
    ring.setRaycastTarget(false);
    return c;
}

// A burst of gold and white sparks round a glow of light rays, centred at pos; hidden until it
// plays. Rays, not a disc: a see-through disc over the navy card reads as a stain.
Burst& burst(World& w, SceneObject& parent, const std::string& name, vec2 anchor, vec2 pos, float radius,
             bool playOnShow = false) {
    auto& centre = box(w, parent, name, anchor, pos, {10, 10});
    auto& b = centre.addComponent<Burst>();
    b.radius = radius;
    b.play_on_show = playOnShow;
    auto& glow = box(w, centre, name + "_glow", kCentre, {0, 0}, {10, 10});
    constexpr int kRays = 8;  // each crosses the centre: sixteen beams
    for (int i = 0; i < kRays; ++i) {
        // Pale blue-white: light on the navy card (a warm colour over it turns grey).
        auto& ray = image(w, glow, name + "_ray", kCentre, {0, 0}, {radius * 2.1f, radius * 0.13f},
                          {0.7f, 0.82f, 1, 0.22f}, radius * 0.02f);
        ray.setRaycastTarget(false);
        ray.object().getComponent<engine::RectTransform>()->setZRotation(180.0f * static_cast<float>(i) / kRays);
    }
    b.glow = &glow;
    constexpr int kSparks = 14;
    for (int i = 0; i < kSparks; ++i) {
        const vec4 colour = i % 2 ? vec4{1, 1, 1, 1} : kGold;
        auto& s = image(w, centre, name + "_spark", kCentre, {0, 0}, i % 2 ? vec2{44, 16} : vec2{70, 22}, colour, 8);
        s.setRaycastTarget(false);
        b.sparks.emplace_back(&s.object());
    }
    return b;
}

engine::UiImage& picture(World& w, SceneObject& parent, const std::string& name, vec2 anchor, vec2 pos, vec2 size,
                         const engine::Sprite& sprite) {
    auto& img = image(w, parent, name, anchor, pos, size, {1, 1, 1, 1});
    img.setSprite(sprite);
    img.setPreserveAspect(true);
    img.setRaycastTarget(false);
    return img;
}

// One shop row; the build fills in the car.
SceneObject& buildShopRow(World& w) {
    auto& row = w.createObject("item_shop_button");
    auto& rect = row.addComponent<engine::RectTransform>();
    rect.pin(kTop, {0.5f, 0.0f}, {0, 0}, kRowSize);
    auto& bg = row.addComponent<engine::UiImage>();
    bg.setColour(kRow);
    bg.setCornerRadius(36);
    auto& select = row.addComponent<engine::Button>();
    select.setInteractable(false); // until the car is owned
    auto& shop = row.addComponent<ShopItemButton>();
    shop.price = tuning::kCarPrice;
    select.onClick.add([&shop] { shop.SelectButton(); });

    auto& item = image(w, row, "item", kLeft, {20, 0}, {210, 210}, {1, 1, 1, 1}, 24);
    item.setPreserveAspect(true);
    item.setRaycastTarget(false);
    shop.item = &item;
    // The name ends 40 units short of the buy button: a long one shrinks before it gets there.
    shop.item_name = &text(w, row, "item_name", "", kLeft, {260, 45}, {350, 90}, 56, kInk, engine::HAlign::Left);

    auto& info = box(w, row, "in_game_sell_info", kLeft, {260, -50}, {320, 80});
    coin(w, info, "img_price_money", kLeft, {0, 0}, 60);
    text(w, info, "t_price", std::to_string(shop.price), kLeft, {80, 0}, {240, 80}, 52, kGold, engine::HAlign::Left);
    shop.in_game_sell_info = &info;

    auto& buy = localised(button(w, row, "btn_buy", "buy", kRight, {-30, 0}, {240, 130}, kGo, {}, 58));
    buy.onClick.add([&shop] { shop.UnlockButton(); });
    shop.button = &buy.object();
    shop.buy_colour = kGo;
    shop.short_colour = {0.42f, 0.46f, 0.56f, 1};

    auto& mark = image(w, row, "img_row_chosen", kRight, {-30, 0}, {240, 100}, kGold, 40);
    mark.setRaycastTarget(false);
    localised(text(w, mark.object(), "t_row_chosen", "driving", kCentre, {0, 0}, {220, 80}, 46, kDarkInk));
    shop.chosen_mark = &mark.object();
    mark.object().setActive(false);
    // An owned car that is not the chosen one: a button that chooses it (as a tap on the row does).
    auto& owned = localised(button(w, row, "t_row_owned", "tap to drive", kRight, {-30, 0}, {240, 130}, kSecondary,
                                   [&shop] { shop.SelectButton(); }, 44));
    shop.owned_mark = &owned.object();
    owned.object().setActive(false);
    return row;
}

void buildShop(World& w, SceneObject& canvas, GameCore& core) {
    auto& card = modal(w, canvas, "pnl_shop", "car shop", {1000, 1760}, true);
    core.pnl_shop = card.parent();
    coin(w, card, "img_shop_money", kTopRight, {-230, -228}, 76);
    text(w, card, "t_shop_money", "0", kTopRight, {-40, -225}, {180, 90}, 62, kInk, engine::HAlign::Right)
        .object().addComponent<MoneyLabel>();

    auto& chosenCard = image(w, card, "img_chosen_card", kTopLeft, {60, -200}, {220, 220}, {1, 1, 1, 0.18f}, 40);
    chosenCard.setRaycastTarget(false);
    picture(w, chosenCard.object(), "img_chosen", kCentre, {0, 0}, {200, 200}, engine::Sprite{});
    localised(text(w, card, "t_your_car", "your car", kTopLeft, {310, -225}, {350, 90}, 60, kInk, engine::HAlign::Left));
    localised(text(w, card, "t_shop_hint", "buy a car, or tap one you own to drive it", kTopLeft, {310, -325}, {640, 70},
                   36, kDim, engine::HAlign::Left));

    // The list: a clipped viewport that scrolls its content by dragging.
    auto& view = image(w, card, "shop_list", kTop, {0, -450}, {960, 1100}, {0, 0, 0, 0.18f}, 30);
    view.object().addComponent<engine::ScrollList>();
    const int n = core.carCount();
    const float height = kListTopGap + 250 + 270.0f * static_cast<float>(n > 0 ? n - 1 : 0) + 30;
    auto& content = box(w, view.object(), "shop_content", kTop, {0, 0}, {960, height});
    core.shop_content = &content;
    core.shop_item_prefab = engine::Template(buildShopRow);
    core.items_for_ingame_money = tuning::kItemsForInGameMoney;

    localised(button(w, card, "btn_close_shop", "back", kBottom, {0, 45}, {520, 140}, kBack, [&core] { core.CloseShop(); }, 60));
    card.parent()->addComponent<BackKeyPopup>().close = [&core] { core.CloseShop(); };
    w.createObject("ShopManager").addComponent<ShopManager>();
}

void buildDraw(World& w, SceneObject& canvas, GameCore& core) {
    auto& card = modal(w, canvas, "pnl_getnewcar", "get new car", {900, 1400}, true);
    core.pnl_getnewcar = card.parent();
    image(w, card, "img_question_mark_card", kCentre, {0, 170}, {560, 560}, {0.2f, 0.25f, 0.45f, 1}, 60)
        .setRaycastTarget(false);
    auto& reveal = burst(w, card, "grp_draw_burst", kCentre, {0, 170}, 380);
    core.spr_question_mark = content::questionMarkPicture();
    auto& mark = picture(w, card, "img_question_mark", kCentre, {0, 170}, {480, 480}, core.spr_question_mark);
    mark.object().addComponent<engine::Animator>().addClip("go", engine::UiClip::scalePop(1.3f, 0.4f));
    core.img_question_mark = &mark;
    core.t_new_car_name = &text(w, card, "t_new_car_name", "", kCentre, {0, -170}, {800, 110}, 72, kGold);

    // "NEW!" on a red tag over the prize's top right corner, popping up at the reveal.
    auto& tag = image(w, card, "img_new_car_tag", kCentre, {200, 400}, {250, 100}, {0.95f, 0.3f, 0.35f, 1}, 30);
    tag.setRaycastTarget(false);
    auto& tagRect = *tag.object().getComponent<engine::RectTransform>();
    tagRect.setPivot({0.5f, 0.5f});
    tagRect.setZRotation(-8);
    localised(text(w, tag.object(), "t_new_car_tag", "NEW!", kCentre, {0, 0}, {230, 86}, 60, kInk))
        .setRaycastTarget(false);
    auto& tagPop = tag.object().addComponent<engine::Animator>();
    tagPop.addClip("go", engine::UiClip::scalePop(1.5f, 0.35f));
    tag.object().setActive(false);
    SceneObject* tagObject = &tag.object();
    core.draw_opened.add([tagObject] { tagObject->setActive(false); });
    core.draw_started.add([tagObject] {
        tagObject->setActive(false);
        SoundManager::Play("snd_drum_roll");  // two seconds of quickening roll, the crash on the reveal
    });
    core.draw_revealed.add([&w, &reveal, &tagPop, tagObject] {
        reveal.play();
        tagObject->setActive(true);
        if (!AccessibilitySettings::of(w).reducedMotion()) tagPop.setTrigger("go");
    });

    // The button says what a draw costs: its label over a coin and the price.
    auto& win = localised(button(w, card, "btn_win_new_car", "win new car", kBottom, {0, 240}, {640, 200}, kReward,
                                 [&core] { core.DrawACar(); }, 62));
    core.btn_win_new_car = &win.object();
    if (auto* label = buttonLabel(win)) label->object().getComponent<engine::RectTransform>()->stretch({20, 84}, {20, 10});
    auto& price = box(w, win.object(), "grp_draw_price", kBottom, {0, 14}, {300, 76});
    coin(w, price, "img_draw_price_money", kCentre, {-50, 0}, 62);
    text(w, price, "t_draw_price", std::to_string(GameCore::kDrawPrice), kCentre, {50, 0}, {120, 76}, 58, kInk,
         engine::HAlign::Left).setRaycastTarget(false);
    auto& back = localised(button(w, card, "btn_back_new_car", "back", kBottom, {0, 70}, {640, 140}, kBack,
                                  [&core] { core.NewCarPanelBack(); }, 56));
    core.btn_back_new_car = &back.object();
    // Drawn over the shop, so it takes the back key first; during the spin the key does nothing.
    card.parent()->addComponent<BackKeyPopup>().close = [&core] { core.NewCarPanelBack(); };
    auto& play = localised(button(w, card, "btn_play_new_car", "play", kBottom, {0, 150}, {640, 190}, kGo, [&core] {
        // Off to a round with the new car.
        if (core.pnl_getnewcar) core.pnl_getnewcar->setActive(false);
        core.CloseShop();
        core.GameReady();
    }, 84));
    core.btn_play_new_car = &play.object();
    play.object().setActive(false);
}

void buildFreeGift(World& w, SceneObject& canvas, SceneObject& start, GameCore& core, FreeGiftManager& gift) {
    // On the title: the gift button, or the countdown in the same place.
    auto& open = button(w, start, "btn_show_free_gift", "", kTopLeft, {20, -560}, {190, 230}, kWarm,
                        [&gift] { gift.OpenFreeGiftPanel(); });
    picture(w, open.object(), "img_show_free_gift", kTop, {0, -12}, {150, 150}, content::giftBoxPicture());
    localised(text(w, open.object(), "t_show_free_gift", "free gift", kBottom, {0, 14}, {180, 56}, 36, kInk));
    gift.btn_show_free_gift = &open.object();
    open.object().setActive(false);

    // The countdown on a dark card a little larger than the button (it sits over the arena): the
    // gift, "free gift in", and the time at the bottom, each with room round it.
    auto& countdown = box(w, start, "t_next_free_gift_in", kTopLeft, {20, -560}, {214, 260});
    auto& backdrop = countdown.addComponent<engine::UiImage>(); // drawn under the text on the same object
    backdrop.setColour({0.04f, 0.06f, 0.15f, 0.72f});
    backdrop.setCornerRadius(44);
    backdrop.setRaycastTarget(false);
    auto& time = countdown.addComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = 40;
    style.vAlign = engine::VAlign::Bottom;
    style.shrinkToFit = true;
    style.minSize = 16;
    time.setStyle(style);
    time.setColour(kGold);
    auto& soon = picture(w, countdown, "img_next_free_gift", kTop, {0, -18}, {92, 92}, content::giftBoxPicture());
    soon.setColour({1, 1, 1, 0.8f});
    localised(text(w, countdown, "t_next_free_gift_label", "free gift in", kTop, {0, -122}, {186, 64}, 28, kDim));
    gift.t_next_free_gift_in = &countdown;
    countdown.setActive(false);

    // The panel: a closed box that opens, then the money.
    auto& card = modal(w, canvas, "pnl_free_gift", "free gift", {860, 1200}, true);
    gift.pnl_free_gift = card.parent();
    auto& box = picture(w, card, "img_free_gift", kCentre, {0, 90}, {460, 460}, content::giftBoxPicture());
    auto& relay = box.object().addComponent<AnimEvent>();
    relay.AnimEndCallback.add([&gift] { gift.FreeGiftAnimEnd(); });
    // "go": the box shakes harder and harder, then bursts open ("open"); under reduced motion
    // "still" opens it after the same pause without moving it.
    auto& boxRect = *box.object().getComponent<engine::RectTransform>();
    boxRect.setPivot({0.5f, 0.5f});
    auto& anim = box.object().addComponent<engine::Animator>();
    anim.addClip("go", engine::UiClip::shake(12, 6, 0.6f)).onEnd.add([&anim] { anim.setTrigger("open"); });
    anim.addClip("open", engine::UiClip::scalePop(1.35f, 0.3f, engine::Ease::InOutQuad)).onEnd.add([&relay] {
        relay.AnimEnd();
    });
    anim.addClip("still", engine::UiClip::scalePop(1.0f, 0.3f)).onEnd.add([&relay] { relay.AnimEnd(); });
    gift.img_free_gift = &box.object();

    auto& money = coin(w, card, "img_free_gift_money", kCentre, {0, 150}, 300);
    burst(w, money.object(), "grp_free_gift_burst", kCentre, {0, 0}, 360, true);
    gift.img_free_gift_money = &money.object();
    gift.t_free_gift_money = &text(w, money.object(), "t_free_gift_money", "", kCentre, {0, -270}, {600, 170}, 140, kGold);
    // A handful of coins fly off to the money counter.
    for (int i = 0; i < 6; ++i) {
        auto& c = coin(w, money.object(), "img_free_gift_coin", kCentre, {(i % 3 - 1) * 60.0f, (i / 3) * 50.0f - 20}, 80);
        auto& fly = c.object().addComponent<FlyToTarget>();
        fly.target = w.find("img_money");
        fly.delay = 0.25f + 0.09f * static_cast<float>(i);
        fly.duration = 0.55f;
        // Thrown up and out of the box first, fanned out.
        const float a = 0.6f + 1.94f * static_cast<float>(i) / 5.0f;
        fly.thrown = 210.0f * vec2(std::cos(a), std::sin(a));
    }
    money.object().setActive(false);

    auto& get = localised(button(w, card, "btn_free_gift_get", "get free gift", kBottom, {0, 70}, {600, 170}, kWarm,
                                 [&gift] { gift.FreeGiftButton(); }, 72));
    gift.btn_free_gift_get = &get.object();
    auto& cont = localised(button(w, card, "btn_free_gift_continue", "continue", kBottom, {0, 70}, {600, 170}, kGo,
                                  [&gift] { gift.CloseFreeGiftPanel(); }, 68));
    gift.btn_free_gift_continue = &cont.object();
    cont.object().setActive(false);
    card.parent()->addComponent<BackKeyPopup>().close = [&gift] { gift.BackFromPanel(); };
    card.parent()->setActive(false);
    (void)core;
}

void buildAwards(World& w, SceneObject& canvas, SceneObject& start, Awards& awards) {
    struct AwardButton { const char* key; const char* label; int money; float y; };
    const AwardButton awardButtons[] = {{"award_rate", "rate the game", tuning::kAwardRate, -560},
                                        {"award_share", "share", tuning::kAwardShare, -760},
                                        {"award_visit", "our page", tuning::kAwardVisit, -960}};
    for (const auto& s : awardButtons) {
        auto& b = button(w, start, s.key, "", kTopRight, {-20, s.y}, {190, 180}, kCool, {});
        localised(text(w, b.object(), std::string(s.key) + "_label", s.label, kTop, {0, -18}, {170, 60}, 38, kInk));
        auto& amount = text(w, b.object(), std::string(s.key) + "_money", "", kBottom, {0, 22}, {170, 80}, 52, kGold);
        auto& award = b.object().addComponent<Award>();
        award.money = s.money;
        award.t_text = &amount;
        const std::string key = s.key;
        b.onClick.add([&award, &awards, key] {
            award.UseAward();
            if (key == "award_rate") awards.RateForMoney();
            if (key == "award_share") awards.ShareForMoney();
            if (key == "award_visit") awards.OpenURL(tuning::kGameWebPageUrl);
        });
    }

    auto& card = modal(w, canvas, "pnl_confirm", "free money awarded!", {800, 720}, true);
    awards.pnl_confirm = card.parent();
    burst(w, card, "grp_award_burst", kCentre, {0, 10}, 330, true);
    awards.t_award = &text(w, card, "t_award", "", kCentre, {0, 10}, {700, 220}, 160, kGold);
    // Coins burst out of the amount and fly into the money counter.
    for (int i = 0; i < 6; ++i) {
        auto& c = coin(w, card, "img_award_coin", kCentre, {(i % 3 - 1) * 70.0f, (i / 3) * 40.0f - 10}, 70);
        auto& fly = c.object().addComponent<FlyToTarget>();
        fly.target = w.find("img_money");
        fly.delay = 0.3f + 0.08f * static_cast<float>(i);
        fly.duration = 0.5f;
        const float a = 0.3f + 2.54f * static_cast<float>(i) / 5.0f;
        fly.thrown = 220.0f * vec2(std::cos(a), std::sin(a));
    }
    localised(button(w, card, "btn_confirm_ok", "ok", kBottom, {0, 60}, {420, 150}, kGo, [&awards] { awards.CloseConfirm(); }, 68));
    card.parent()->addComponent<BackKeyPopup>().close = [&awards] { awards.CloseConfirm(); };
    card.parent()->setActive(false);
}

} // namespace

// Adds the two managers before any panel, because the builders need them for their handlers. The
// get-new-car button is looked up at the end and skipped if absent, so it must already be built to
// receive its click.
void buildShopScreens(World& w, SceneObject& canvas, GameCore& core) {
    SceneObject& start = *core.pnl_start.get();
    localised(button(w, start, "btn_shop", "shop", kBottom, {0, kTitleButtonRow}, {300, 120}, kCool,
                     [&core] { core.GoShop(); }, 52));

    auto& gift = core.object().addComponent<FreeGiftManager>();
    // The range comes from the array itself, so waits can be added or removed in the tuning values
    // without a change here.
    gift.free_gift_time_seq.assign(std::begin(tuning::kFreeGiftWaits), std::end(tuning::kFreeGiftWaits));
    auto& awards = core.object().addComponent<Awards>();

    buildShop(w, canvas, core);
    buildDraw(w, canvas, core);
    buildFreeGift(w, canvas, start, core, gift);
    buildAwards(w, canvas, start, awards);
    // The shop and the draw are hidden here, after everything is built; the gift and award panels
    // have already hidden themselves in their own builders.
    core.pnl_shop->setActive(false);
    core.pnl_getnewcar->setActive(false);

    // The get-new-car button opens the draw.
    if (auto* getNew = core.btn_get_new_car.get())
        if (auto* b = getNew->getComponent<engine::Button>()) b->onClick.add([&core] { core.OpenNewCarPanel(); });
}

} // namespace game::scenes
