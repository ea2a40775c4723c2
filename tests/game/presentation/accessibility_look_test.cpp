// What the colour-safe palette and reduced motion change in a round on the real game scene:
// the marks under the chain, the holes and the pickups and the loose car's target show and hide
// the moment the setting changes; reduced motion stops what only turns or bobs for show and
// leaves alone what turns a trigger, which is part of play.
#include <cmath>

#include "game/GameFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/presentation/LooseCarMarker.h"
#include "game/vehicles/FollowerController.h"

using namespace gametest;
using Setting = game::AccessibilitySettings::Setting;

namespace {

class Look : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        w = makeGameSceneWorld(7);
        frames(*w, 90);
        tapUi(*w, "btn_consent_personalised");
        tapUi(*w, "btn_play");
        tapUi(*w, "btn_how_to_play");
        frames(*w, 2);
        core = game::GameCore::instance.get();
    }
    void set(Setting s, bool on) {
        game::AccessibilitySettings::of(*w).set(s, on, w->prefs());
        frames(*w, 1);
    }
    game::FollowerController* looseCar() {
        for (auto* fc : w->findComponents<game::FollowerController>())
            if (!fc->follow) return fc;
        return nullptr;
    }
    // The named child (at any depth) of an object, shown or not.
    static engine::SceneObject* part(engine::SceneObject& o, const char* name) {
        engine::SceneObject* found = nullptr;
        o.visit([&](const engine::SceneObject& c) {
            if (!found && c.name() == name) found = const_cast<engine::SceneObject*>(&c);
        }, true);
        return found;
    }
    static float yaw(const engine::SceneObject& o) {
        const glm::vec3 f = o.rotation() * glm::vec3(0, 0, 1);
        return std::atan2(f.x, f.z);
    }

    std::unique_ptr<engine::World> w;
    game::GameCore* core = nullptr;
};

TEST_F(Look, TheColourSafePaletteMarksTheChainTheHolesThePickupsAndTheLooseCarAtOnce) {
    // Two cars join the chain; a banknote lies on the arena.
    for (int i = 0; i < 2; ++i) {
        auto* loose = looseCar();
        ASSERT_NE(loose, nullptr);
        loose->object().deliverTriggerEnter(*core->player.get());
        frames(*w, 1);
    }
    auto& note = w->clone(core->banknote, {30, 0, 30}, glm::quat(1, 0, 0, 0)); // where no car comes
    frames(*w, 1);
    std::vector<engine::SceneObject*> holes;
    for (auto* tile : w->findAllNamed("asphalt"))
        for (auto* variant : tile->children())
            if (variant->name() == "Hole" && variant->activeSelf()) holes.push_back(part(*variant, "hole_mark"));
    ASSERT_FALSE(holes.empty()) << "seed 7's arena has a hole";
    auto* marker = w->findComponent<game::LooseCarMarker>();
    ASSERT_NE(marker, nullptr);
    auto ringColour = [&] { return marker->ring->getComponent<engine::MeshRenderer>()->colour; };
    const glm::vec4 plainRing = ringColour();

    auto expectShown = [&](bool safe) {
        for (auto* fc : w->findComponents<game::FollowerController>())
            EXPECT_EQ(part(fc->object(), "chain_mark")->activeSelf(), safe && fc->follow)
                << (fc->follow ? "a car of the chain" : "the loose car, which has its own marker");
        for (auto* rim : holes) EXPECT_EQ(rim->activeSelf(), safe) << "a hole's rim";
        EXPECT_EQ(part(note, "pickup_mark")->activeSelf(), safe) << "the banknote's frame";
        EXPECT_EQ(marker->ring_inner->activeSelf(), safe) << "the loose car's target";
        EXPECT_EQ(glm::vec3(ringColour()) == glm::vec3(1.0f), safe) << "the ring is white";
    };
    expectShown(false);
    set(Setting::ColourSafe, true);
    expectShown(true);
    set(Setting::ColourSafe, false);
    expectShown(false);
    EXPECT_EQ(glm::vec3(ringColour()), glm::vec3(plainRing)) << "the designed colour comes back";
}

TEST_F(Look, ReducedMotionHoldsTheMarkerAndTheShowPiecesStillButNotWhatTurnsATrigger) {
    auto* marker = w->findComponent<game::LooseCarMarker>();
    ASSERT_NE(marker, nullptr);
    auto& note = w->clone(core->banknote, {30, 0, 30}, glm::quat(1, 0, 0, 0)); // where no car comes
    auto& scissors = w->clone(core->scissors, {34, 0, 30}, glm::quat(1, 0, 0, 0));
    frames(*w, 2);
    engine::SceneObject& noteModel = *part(note, "Banknote");
    engine::SceneObject& scissorsModel = *part(scissors, "ScissorsModel");

    // With motion the arrow turns and bobs and the banknote spins.
    const glm::vec3 arrowAt = marker->arrow->localPosition();
    const float arrowYaw = yaw(*marker->arrow), noteYaw = yaw(noteModel);
    frames(*w, 10);
    EXPECT_NE(yaw(*marker->arrow), arrowYaw);
    EXPECT_NE(marker->arrow->localPosition(), arrowAt);
    EXPECT_NE(yaw(noteModel), noteYaw);

    set(Setting::ReducedMotion, true);
    struct Still { const char* what; engine::SceneObject* o; float yaw; glm::vec3 at; };
    Still still[] = {{"the marker's arrow", marker->arrow.get(), 0, {}}, {"the banknote", &noteModel, 0, {}},
                     {"the scissors' model", &scissorsModel, 0, {}}};
    for (auto& s : still) {
        s.yaw = yaw(*s.o);
        s.at = s.o->position();
    }
    const float scissorsYaw = yaw(scissors);
    frames(*w, 40);
    for (const auto& s : still) {
        EXPECT_NEAR(yaw(*s.o), s.yaw, 1e-5f) << s.what;
        EXPECT_NEAR(glm::distance(s.o->position(), s.at), 0.0f, 1e-5f) << s.what;
    }
    // The scissors' pick-up (and its trigger) goes on turning at 60 degrees a second.
    const float turned = std::remainder(yaw(scissors) - scissorsYaw, 2 * 3.14159265f);
    EXPECT_NEAR(std::fabs(turned), glm::radians(60.0f * 40 / 80), 1e-3f);

    // A car joining the chain: the burst's ring widens, its sparks stay away.
    auto* loose = looseCar();
    ASSERT_NE(loose, nullptr);
    loose->object().deliverTriggerEnter(*core->player.get());
    frames(*w, 3);
    ASSERT_TRUE(marker->bursting());
    EXPECT_TRUE(marker->burst_ring->activeInHierarchy());
    for (const auto& spark : marker->sparks) EXPECT_FALSE(spark->activeInHierarchy());

    // Motion back: the model turns with its pick-up again.
    set(Setting::ReducedMotion, false);
    frames(*w, 10);
    EXPECT_NE(yaw(noteModel), still[1].yaw);
    EXPECT_NE(yaw(scissorsModel), still[2].yaw);
}

} // namespace
