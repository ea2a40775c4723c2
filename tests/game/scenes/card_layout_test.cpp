// The cards of the game's popups: everything on a card has room of its own, at a 9:16 and a
// 9:20 screen. (The replay buttons came in between the scores and "play again" and once covered
// the best score; the consent's text once ran into its first button.)
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "engine/ui/RectTransform.h"

using namespace gametest;

namespace {

// The named card's shown children, apart from the ones meant to lie across its edge, do not
// overlap one another.
void expectNothingCovers(engine::World& w, const char* cardName, const std::vector<std::string>& across = {}) {
    engine::SceneObject* card = nullptr;
    for (auto* o : w.findAllNamed(cardName)) card = o;
    ASSERT_NE(card, nullptr) << cardName;
    struct Part { std::string name; engine::UiRect at; };
    std::vector<Part> parts;
    for (auto* c : card->children())
        if (c->activeSelf() && std::find(across.begin(), across.end(), c->name()) == across.end() &&
            c->getComponent<engine::RectTransform>())
            parts.push_back({c->name(), engine::RectTransform::placementOf(*c).windowBounds()});
    ASSERT_GE(parts.size(), 4u) << cardName;
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            const engine::UiRect& a = parts[i].at;
            const engine::UiRect& b = parts[j].at;
            const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
            EXPECT_TRUE(apart) << cardName << ": " << parts[i].name << " and " << parts[j].name << " overlap";
        }
}

class Cards : public GameTest, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(Cards, NothingOnAPopupsCardCoversAnything) {
    auto w = makeGameSceneWorld(5);
    w->app().setScreenSize(GetParam());
    frames(*w, 90);
    ASSERT_NE(w->find("gdprpopup"), nullptr);
    expectNothingCovers(*w, "gdprpopup_card");
    tapUi(*w, "btn_consent_personalised");
    tapUi(*w, "btn_play");
    tapUi(*w, "btn_how_to_play");
    auto* core = game::GameCore::instance.get();
    core->GameOver();
    for (int i = 0; i < 80 * 5 && !core->pnl_gameover->activeSelf(); ++i) w->runFrame(kFrame);
    ASSERT_TRUE(core->pnl_gameover->activeSelf());
    frames(*w, 2);
    expectNothingCovers(*w, "pnl_gameover_card", {"img_new_best"}); // the ribbon lies across the top edge
}

INSTANTIATE_TEST_SUITE_P(Screens, Cards, ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{540, 1200}),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
