// The game-over card: everything on it has room of its own (the replay buttons came in between
// the scores and "play again" and once covered the best score), at a 9:16 and a 9:20 screen.
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "engine/ui/RectTransform.h"

using namespace gametest;

namespace {

class GameOverCard : public GameTest, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(GameOverCard, NothingOnTheCardCoversAnything) {
    auto w = makeGameSceneWorld(5);
    w->app().setScreenSize(GetParam());
    frames(*w, 90);
    tapUi(*w, "btn_consent_personalised");
    tapUi(*w, "btn_play");
    tapUi(*w, "btn_how_to_play");
    auto* core = game::GameCore::instance.get();
    core->GameOver();
    for (int i = 0; i < 80 * 5 && !core->pnl_gameover->activeSelf(); ++i) w->runFrame(kFrame);
    ASSERT_TRUE(core->pnl_gameover->activeSelf());
    frames(*w, 2);

    engine::SceneObject* card = nullptr;
    for (auto* c : core->pnl_gameover->children())
        if (c->name() == "pnl_gameover_card") card = c;
    ASSERT_NE(card, nullptr);
    struct Part { std::string name; engine::UiRect at; };
    std::vector<Part> parts;
    for (auto* c : card->children())
        // The ribbon is meant to lie across the card's top edge.
        if (c->activeSelf() && c->name() != "img_new_best" && c->getComponent<engine::RectTransform>())
            parts.push_back({c->name(), engine::RectTransform::placementOf(*c).windowBounds()});
    ASSERT_GE(parts.size(), 8u);
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            const engine::UiRect& a = parts[i].at;
            const engine::UiRect& b = parts[j].at;
            const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
            EXPECT_TRUE(apart) << parts[i].name << " and " << parts[j].name << " overlap";
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameOverCard, ::testing::Values(glm::ivec2{540, 960}, glm::ivec2{540, 1200}),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
