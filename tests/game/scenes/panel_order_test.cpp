// The stacking of the screens: a popup or a modal card, once shown, has nothing drawn over it
// that is not its own (the award buttons once drew over the sound popup), its card is opaque,
// and the draw takes the place of the shop's card instead of standing on it (two "back"
// buttons showed).
#include <string>

#include "game/GameFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/shop/FreeGiftManager.h"

using namespace gametest;

namespace {

bool shows(const engine::UiNode& n) {
    if (auto* img = n.object->getComponent<engine::UiImage>(); img && img->enabled())
        if (img->colour().a * n.alpha > 0.01f) return true;
    if (auto* t = n.object->getComponent<engine::UiText>(); t && t->enabled() && !t->text().empty())
        if (t->colour().a * n.alpha > 0.01f) return true;
    return false;
}

bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class PanelOrder : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        w = makeGameSceneWorld(7);
        frames(*w, 90);
        tapUi(*w, "btn_consent_personalised");
        core = game::GameCore::instance.get();
    }

    // Nothing outside the panel that is drawn after it shows over its rect.
    void expectOnTop(const char* name, const char* step) {
        const auto nodes = w->system<engine::UiSystem>()->collect(*w);
        std::size_t at = nodes.size();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].object->name() == name) at = i;
        ASSERT_LT(at, nodes.size()) << step << ": " << name << " is not shown";
        const engine::UiRect area = nodes[at].place.windowBounds();
        const engine::SceneObject& panel = *nodes[at].object;
        for (std::size_t i = at + 1; i < nodes.size(); ++i) {
            const engine::SceneObject& o = *nodes[i].object;
            if (o.isDescendantOf(panel) || !shows(nodes[i])) continue;
            EXPECT_FALSE(overlap(nodes[i].place.windowBounds(), area)) << step << ": " << o.name() << " draws over " << name;
        }
    }

    // The card is opaque: nothing under it shows through.
    void expectOpaque(const char* card) {
        auto* o = w->find(card);
        ASSERT_NE(o, nullptr) << card;
        auto* img = o->getComponent<engine::UiImage>();
        ASSERT_NE(img, nullptr) << card;
        EXPECT_EQ(img->colour().a, 1.0f) << card;
    }

    // How many shown texts read this.
    int shownTexts(const std::string& text) {
        int n = 0;
        for (const auto& node : w->system<engine::UiSystem>()->collect(*w))
            if (auto* t = node.object->getComponent<engine::UiText>(); t && t->text() == text && shows(node)) ++n;
        return n;
    }

    std::unique_ptr<engine::World> w;
    game::GameCore* core = nullptr;
};

TEST_F(PanelOrder, EveryPopupIsDrawnAboveTheScreenItCovers) {
    tapUi(*w, "btn_sound_options");
    frames(*w, 30);
    expectOnTop("pnl_sound_options", "the sound popup over the title");
    tapUi(*w, "btn_sound_options");
    frames(*w, 30);

    tapUi(*w, "btn_shop");
    expectOnTop("pnl_shop", "the shop");
    expectOpaque("pnl_shop_card");
    tapUi(*w, "btn_close_shop");

    tapUi(*w, "btn_credits");
    expectOnTop("pnl_credits", "the credits");
    expectOpaque("pnl_credits_card");
    tapUi(*w, "btn_credits_back");

    auto* gift = core->object().getComponent<game::FreeGiftManager>();
    ASSERT_NE(gift, nullptr);
    gift->OpenFreeGiftPanel();
    frames(*w, 2);
    expectOnTop("pnl_free_gift", "the free gift");
    expectOpaque("pnl_free_gift_card");
}

TEST_F(PanelOrder, TheDrawTakesTheShopCardsPlace) {
    core->money = 300;
    core->UpdateMoney();
    core->ResolveGetNewCar();
    frames(*w, 2);
    tapUi(*w, "btn_get_new_car");
    frames(*w, 2);
    ASSERT_TRUE(core->pnl_getnewcar->activeInHierarchy());
    expectOnTop("pnl_getnewcar", "the draw");
    expectOpaque("pnl_getnewcar_card");
    EXPECT_EQ(shownTexts("back"), 1) << "one back button";
    EXPECT_EQ(shownTexts("car shop"), 0) << "the shop's card is out of sight";
    // The price is on the draw's button.
    EXPECT_EQ(shownTexts(std::to_string(game::GameCore::kDrawPrice)), 1);

    // From the title the shop opens with its card shown again.
    tapUi(*w, "btn_back_new_car");
    frames(*w, 2);
    tapUi(*w, "btn_shop");
    EXPECT_EQ(shownTexts("car shop"), 1);
    EXPECT_EQ(shownTexts("back"), 1);
}

} // namespace
