// GameCore's new-car draw: 100 money buy a spin of the question mark that reveals, unlocks and
// chooses a random car among those still locked. The price leaves the display at once but the
// store only at the reveal, in the same save as the prize: a game that ends during the spin
// keeps its money, and one that saves has the car too.
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "game/content/CarPictures.h"
#include "game/flow/GameCore.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/platform/AdManager.h"
#include "game/presentation/SoundManager.h"
#include "game/shop/ShopItemButton.h"
#include "game/shop/ShopManager.h"

namespace game {

namespace {

// The spin lasts two seconds and speeds up by 100 degrees a frame for every second spun.
constexpr float kSpinSeconds = 2.0f;
constexpr float kSpinGain = 100.0f;

engine::RectTransform* rectOf(engine::Ref<engine::UiImage>& img) {
    return img ? img->object().getComponent<engine::RectTransform>() : nullptr;
}

// The rows of the draw's list whose car is still locked now.
std::vector<ShopItemButton*> stillLocked(engine::World& w) {
    std::vector<ShopItemButton*> out;
    if (auto* manager = w.findComponent<ShopManager>())
        for (auto& row : manager->locked_items)
            if (row)
                if (auto* shop = row->getComponent<ShopItemButton>(); shop && !shop->Owned()) out.push_back(shop);
    return out;
}

} // namespace

void GameCore::OpenNewCarPanel() {
    rot_speed = 0;
    if (img_question_mark) img_question_mark->setSprite(spr_question_mark);
    if (auto* rect = rectOf(img_question_mark)) rect->setZRotation(0);
    if (t_new_car_name) t_new_car_name->setText("");
    Show(btn_win_new_car, true);
    Show(btn_back_new_car, true);
    Show(btn_play_new_car, false);
    content::carPictures(world());
    // The shop's rows run under the draw (its candidates are their locked cars), but the draw's
    // card takes the shop card's place instead of standing on it.
    Show(pnl_start, true);
    Show(pnl_shop, true);
    ShowShopCard(false);
    Show(pnl_getnewcar, true);
    draw_opened.invoke(world().log(), "the draw's opening");
    RequestInterstitial();
}

void GameCore::CloseNewCarPanel() {
    Show(pnl_start, false);
    Show(pnl_shop, false);
    Show(pnl_getnewcar, false);
}

void GameCore::NewCarPanelBack() {
    if (m_drawSpinning) return;
    Show(pnl_getnewcar, false);
    CloseShop();
}

void GameCore::DrawACar() {
    // The shop's rows start when the panel opens over the shop, so the list is complete here.
    const std::size_t candidates = stillLocked(world()).size();
    if (money < kDrawPrice || candidates == 0) {
        world().log().info(money < kDrawPrice
                               ? "no draw: " + std::to_string(money) + " money, a draw costs " + std::to_string(kDrawPrice)
                               : std::string("no draw: every car is owned"));
        return;
    }
    money -= kDrawPrice;
    UpdateMoney(); // stored with the prize, at the reveal
    m_drawSpinning = true;
    rot_speed = 0;
    Show(btn_win_new_car, false);
    Show(btn_back_new_car, false);
    Show(btn_play_new_car, false);
    if (img_question_mark) img_question_mark->setSprite(spr_question_mark);
    draw_timer = 0;
    draw_started.invoke(world().log(), "the draw's start");
    startRoutine(RotateImg());
}

engine::Routine GameCore::RotateImg() {
    while (draw_timer < kSpinSeconds) {
        const float dt = world().time().deltaTime();
        draw_timer += dt;
        rot_speed += dt * kSpinGain;
        // Per frame, not per second: the picture spins faster at higher frame rates. With reduced
        // motion the question mark waits as long, standing still.
        if (auto* rect = rectOf(img_question_mark); rect && !AccessibilitySettings::of(world()).reducedMotion())
            rect->setZRotation(rect->zRotation() - rot_speed);
        co_await engine::nextFrame();
    }
    m_drawSpinning = false;
    SoundManager::Play("snd_fail");
    const auto candidates = stillLocked(world());
    world().log().info("Unlocked Capacity" + std::to_string(candidates.size()));
    if (auto* rect = rectOf(img_question_mark)) rect->setZRotation(0);
    if (candidates.empty()) {
        // Every car was won some other way during the spin: the money goes back.
        world().log().warning("the draw found no locked car at the reveal; the price is given back");
        money += kDrawPrice;
        UpdateMoney();
        SaveMoney(); // as it was: the price was never stored
        Show(btn_back_new_car, true);
        ResolveGetNewCar();
        co_return;
    }
    ShopItemButton* prize = candidates[static_cast<std::size_t>(world().random().range(0, static_cast<int>(candidates.size())))];
    if (img_question_mark) {
        if (prize->item) img_question_mark->setSprite(prize->item->sprite());
        // The prize pops up, unless motion is reduced (the burst behind it then only glows).
        if (auto* anim = img_question_mark->object().getComponent<engine::Animator>();
            anim && !AccessibilitySettings::of(world()).reducedMotion())
            anim->setTrigger("go");
    }
    if (t_new_car_name && prize->item_name) t_new_car_name->setText(prize->item_name->text());
    money = ClampedMoney(money);
    world().prefs().setInt("money", money); // saved by the prize's own save, below
    prize->SelectButton();
    Show(btn_win_new_car, false);
    Show(btn_back_new_car, false);
    Show(btn_play_new_car, true);
    ResolveGetNewCar();
    draw_revealed.invoke(world().log(), "the draw's reveal");
}

} // namespace game
