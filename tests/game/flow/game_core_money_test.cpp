// Money never wraps: every change through the controller stops at 0 and at the maximum, and a
// stored value outside that range reads as the nearest end with a log line.
#include <climits>

#include "game/GameFixture.h"

using namespace gametest;

namespace {

using game::GameCore;

class Money : public GameTest {};

TEST_F(Money, AFullPurseStaysFullThroughARoundsEarningsAndItsSave) {
    auto w = makeWorld();
    w->prefs().setInt("money", INT_MAX);
    auto g = MiniGame::load(*w);
    frames(*w, 1);
    EXPECT_EQ(g.core->money, GameCore::kMaxMoney);
    bool logged = false;
    for (const auto& line : w->log().lines()) logged |= line.find("stored money 2147483647") != std::string::npos;
    EXPECT_TRUE(logged);

    g.core->AddMoney(5); // a banknote
    g.core->AddMoney(1); // a money hex
    EXPECT_EQ(g.core->money, GameCore::kMaxMoney);
    EXPECT_EQ(g.core->t_money->text(), std::to_string(GameCore::kMaxMoney));
    g.core->GameOver();
    frames(*w, 400); // the fade, then the game-over routine stores the money
    EXPECT_TRUE(g.core->gameover_shown);
    EXPECT_EQ(w->prefs().getInt("money"), GameCore::kMaxMoney);
}

TEST_F(Money, EveryChangeStopsAtZeroAndAtTheMaximum) {
    struct Case { long long start, change, expected; };
    const Case cases[] = {
        {0, 5, 5},
        {GameCore::kMaxMoney - 3, 5, GameCore::kMaxMoney},
        {GameCore::kMaxMoney, INT_MAX, GameCore::kMaxMoney},
        {10, -100, 0},
        {0, INT_MIN, 0},
        {INT_MAX, 0, GameCore::kMaxMoney},
        {-7, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameCore::ClampedMoney(c.start, c.change), c.expected) << c.start << " + " << c.change;

    auto w = makeWorld();
    auto g = MiniGame::load(*w);
    frames(*w, 1);
    // A direct change of the field (as the shop and the rewards make) is brought back in range
    // by the update and the save that follow it.
    g.core->money = INT_MAX;
    g.core->UpdateMoney();
    EXPECT_EQ(g.core->money, GameCore::kMaxMoney);
    g.core->money = -20;
    g.core->SaveMoney();
    EXPECT_EQ(w->prefs().getInt("money"), 0);
}

} // namespace
