/*
 * Checks what one growth of the chain places on the road (a loose car, maybe a banknote, maybe
 * scissors) and what the scissors later cut away. The fixture lays three tagged tiles, sets a
 * template for loose cars, runs one frame and only then swaps in a scripted random source. A test
 * fills the script, calls SpawnFollower and looks up the placed objects by name. The numbers are
 * used up in order, so a changed order of draws in the controller gives every later number another
 * meaning, and an empty script afterwards shows that all of them were drawn.
 */
#include "game/GameFixture.h"
#include "game/vehicles/FollowerController.h"

using namespace gametest;

namespace {

class Spawning : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        w = makeWorld();
        auto rnd = std::make_unique<ScriptedRandom>();
        // The world takes ownership of the source below, so this raw pointer is kept to fill the
        // script and is good only while w holds that source.
        random = rnd.get();
        g = MiniGame::load(*w);
        // Three free tiles.
        for (glm::vec3 p : {glm::vec3(3, 0.5f, -5), glm::vec3(-1, 0, 1), glm::vec3(5, 0, 5)}) {
            auto& t = w->createObject("asphalt");
            t.setPosition(p);
            t.setTag("Asphalt");
        }
        // Loose cars with three models.
        g.core->follower = engine::Template([](engine::World& wd) -> engine::SceneObject& {
            auto& car = wd.createObject("clone");
            auto& fc = car.addComponent<game::FollowerController>();
            // The model draw ranges over this list: three entries give the maximum of 3 that the
            // order test expects.
            for (int i = 0; i < 3; ++i) fc.cars.emplace_back(&wd.createObject("m" + std::to_string(i), &car));
            return car;
        });
        frames(*w, 1); // starts run on the seeded source
        w->setRandom(std::move(rnd));
    }
    std::vector<engine::SceneObject*> named(const char* n) { return w->findAllNamed(n); }
    std::unique_ptr<engine::World> w;
    ScriptedRandom* random = nullptr;
    MiniGame g;
};

TEST_F(Spawning, OneGrowthDrawsTileModelHeadingThenBanknoteThenScissorsInThatOrder) {
    g.core->snake_length = 6; // longer than 5: scissors possible
    g.core->scissors_if_longer_than = 5;
    g.core->scissors_probability = 0.5f;
    random->script = {0, 2, 90,        // loose car: tile 0, model 2, heading 90
                      0.2999f, 1, 359, // banknote: wins, tile 1, heading 359
                      0.1f, 2, 0};     // scissors: win, tile 2, heading 0
    g.core->SpawnFollower();
    EXPECT_TRUE(random->script.empty());
    // Three draws for each of the three objects: the car takes tile, model and heading, while
    // banknote and scissors each take chance, tile and heading.
    ASSERT_EQ(random->calls.size(), 9u);
    // Ranges: tiles 0..3, models 0..3, headings 0..360, chances 0..1.
    EXPECT_EQ(random->calls[0].max, 3);
    EXPECT_EQ(random->calls[1].max, 3);
    EXPECT_EQ(random->calls[2].max, 360);
    EXPECT_TRUE(random->calls[3].isFloat);

    auto cars = named("Follower");
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_TRUE(cars[0]->hasTag("Follower"));
    // A free tile at (3, 0.5, -5) receives objects at (2, 0, -4).
    EXPECT_NEAR(cars[0]->position().x, 2, 1e-5);
    EXPECT_NEAR(cars[0]->position().y, 0, 1e-5);
    EXPECT_NEAR(cars[0]->position().z, -4, 1e-5);
    EXPECT_NEAR(cars[0]->forward().x, 1, 1e-5); // 90 degrees: clockwise from above, to +x
    auto* fc = cars[0]->getComponent<game::FollowerController>();
    // Counting the active models as well as checking the drawn one proves that the other two were
    // switched off.
    int shown = 0;
    for (auto& m : fc->cars) shown += m->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(fc->cars[2]->activeSelf());

    auto notes = named("money");
    ASSERT_EQ(notes.size(), 1u);
    // The same shift as for the car, -1 in x and +1 in z: tile 1 at (-1, 0, 1) gives (-2, 0, 2).
    EXPECT_NEAR(notes[0]->position().x, -2, 1e-5);
    EXPECT_NEAR(notes[0]->position().z, 2, 1e-5);
    ASSERT_EQ(named("scissors").size(), 1u);
    EXPECT_TRUE(g.core->is_scissors);
}

TEST_F(Spawning, BanknoteChanceIsStrictlyBelowPointThree) {
    g.core->scissors_probability = 0.0f;
    random->script = {0, 0, 0, 0.3f, 0.5f}; // 0.3: no banknote
    g.core->SpawnFollower();
    EXPECT_TRUE(named("money").empty());
    // A chance of 0.0 wins, so tile 1 and heading 10 follow it; the last number is again the
    // scissors chance, which cannot win against a probability of 0.
    random->script = {0, 0, 0, 0.0f, 1, 10, 0.9f};
    g.core->SpawnFollower();
    EXPECT_EQ(named("money").size(), 1u);
}

TEST_F(Spawning, ScissorsNeedALongerChainAndNoneWaiting) {
    g.core->scissors_if_longer_than = 5;
    g.core->scissors_probability = 1.0f;
    // The scripted 0.0 would win against a probability of 1, so the length alone keeps the
    // scissors away here.
    g.core->snake_length = 5; // equal: not longer
    random->script = {0, 0, 0, 0.9f, 0.0f};
    g.core->SpawnFollower();
    EXPECT_TRUE(named("scissors").empty());
    EXPECT_TRUE(random->script.empty()); // the chance was drawn and spent
    g.core->snake_length = 6;
    random->script = {0, 0, 0, 0.9f, 0.0f, 1, 45};
    g.core->SpawnFollower();
    EXPECT_EQ(named("scissors").size(), 1u);
    // One waiting: no number is drawn for scissors at all.
    random->script = {0, 0, 0, 0.9f};
    g.core->SpawnFollower();
    EXPECT_TRUE(random->script.empty());
    EXPECT_EQ(named("scissors").size(), 1u);
}

TEST_F(Spawning, WithoutFreeTilesNothingIsPlacedAndTheRoundGoesOn) {
    for (auto* t : w->findAllWithTag("Asphalt")) w->remove(*t);
    // With no tile to choose from, the car draws nothing. The first number is the banknote's
    // chance, which wins at 0.1 but finds no place either.
    random->script = {0.1f, 0.9f};
    g.core->SpawnFollower();
    EXPECT_TRUE(named("Follower").empty());
    EXPECT_TRUE(named("money").empty());
    EXPECT_GE(w->log().warningCount(), 2u);
}

TEST_F(Spawning, SevenCarsCutByThreeLeavesFourAndTheNextTakesPlaceFive) {
    auto& loose = w->createObject("Follower");
    loose.setTag("Follower");
    loose.addComponent<game::FollowerController>(); // stays loose
    for (int place = 1; place <= 7; ++place) {
        auto& car = w->createObject("Follower");
        car.setTag("Follower");
        auto& fc = car.addComponent<game::FollowerController>();
        fc.follow = true;
        fc.pos_in_queue = place;
    }
    frames(*w, 1); // starts set follow = false: set the chain again afterwards
    int place = 1;
    for (auto* car : w->findAllWithTag("Follower")) {
        if (car == &loose) continue;
        auto* fc = car->getComponent<game::FollowerController>();
        fc->follow = true;
        // Places are handed out again from 1 to 7 in lookup order, which is also the order in
        // which the remaining ones are read back below.
        fc->pos_in_queue = place++;
    }
    g.core->score = 7;
    g.core->snake_length = 7;
    g.core->scissors_cut_amount = 3;
    g.core->is_scissors = true;
    // The cut takes the tail: 7 - 3 = 4, so places 5, 6 and 7 go. The loose car has the same tag
    // and must survive because it does not follow.
    g.core->UseScissors();
    EXPECT_FALSE(g.core->is_scissors);
    EXPECT_EQ(g.core->snake_length, 4);
    EXPECT_EQ(g.core->score, 7);
    std::vector<int> left;
    for (auto* car : w->findAllWithTag("Follower")) {
        auto* fc = car->getComponent<game::FollowerController>();
        if (fc->follow) left.push_back(fc->pos_in_queue);
    }
    EXPECT_EQ(left, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(loose.removed());
    EXPECT_TRUE(playing(*w, "snd_cut"));

    // The loose car is adopted next: place 5.
    random->script = {0, 0, 0, 0.9f, 0.9f};
    // The player's touch is delivered by hand. Adopting the car also triggers the next growth,
    // which is why a script with two losing chances is ready.
    loose.deliverTriggerEnter(*w->find("Player"));
    EXPECT_EQ(loose.getComponent<game::FollowerController>()->pos_in_queue, 5);
    EXPECT_EQ(g.core->snake_length, 5);
}

} // namespace
