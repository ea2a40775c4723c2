// Nothing of one world survives into the next: a second world in the same process builds the
// same arena as the first, and one call puts back what the game keeps for a whole process.
#include <vector>

#include <glm/vec4.hpp>

#include "game/GameFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/ProcessState.h"
#include "game/presentation/HelperTools.h"

using namespace gametest;

namespace {

using ProcessState = GameTest;

// The colours of every hex piece of the arena a fresh world builds, in scene order.
std::vector<glm::vec4> hexColoursOfAFreshWorld() {
    auto w = makeGameSceneWorld(7);
    std::vector<glm::vec4> colours;
    for (auto* root : w->roots())
        root->visit([&](const engine::SceneObject& o) {
            if (o.name() != "hex") return;
            if (auto* mesh = o.getComponent<engine::MeshRenderer>()) colours.push_back(mesh->colour);
        }, /*includeInactive*/ true);
    game::resetProcessState();
    return colours;
}

TEST_F(ProcessState, ASecondWorldBuildsTheSameArenaAsTheFirst) {
    const auto first = hexColoursOfAFreshWorld();
    const auto second = hexColoursOfAFreshWorld();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST_F(ProcessState, OneCallPutsBackAFreshLaunch) {
    auto w = makeWorld();
    MiniGame::load(*w);
    frames(*w, 1);
    game::GlobalVars::launches = 3;
    game::GlobalVars::sounds = "off";
    game::GlobalVars::language = "Polish";
    game::GlobalVars::award = 2;
    game::HelperTools::PrepareRandomNumbers(0, 4);
    ASSERT_TRUE(game::GameCore::instance);
    ASSERT_TRUE(game::AdManager::Instance);
    ASSERT_FALSE(game::SoundManager::sounds.empty());

    game::resetProcessState();
    EXPECT_EQ(game::GlobalVars::launches, 0);
    EXPECT_EQ(game::GlobalVars::sounds, "music");
    EXPECT_TRUE(game::GlobalVars::language.empty());
    EXPECT_EQ(game::GlobalVars::award, 0);
    EXPECT_TRUE(game::HelperTools::random_list.empty());
    EXPECT_FALSE(game::GameCore::instance);
    EXPECT_FALSE(game::AdManager::Instance);
    EXPECT_TRUE(game::SoundManager::sounds.empty());
}

} // namespace
