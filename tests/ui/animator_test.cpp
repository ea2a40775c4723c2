// Animator: triggers start clips, clips end with events, disabled animators and time scale 0
// freeze them, and clips on one channel cut each other off.
#include "UiTestSupport.h"

#include "engine/ui/Animator.h"
#include "engine/ui/UiGroup.h"

using namespace engine;

// Each test registers clips on one panel's animator, fires a trigger, steps the world frame by
// frame and compares the panel's position, scale, tilt or group alpha with values worked out from
// the clip's offset and length. Clips registered through the fixture's helper also append their
// trigger name to a shared list when they end, so that list shows which clips finished and in what
// order. The fixture is built anew for each test, but loops inside a test share one panel and must
// reset what they reuse.
class AnimatorTest : public uitest::UiFixture {
protected:
    // A panel at (540, 960) with an animator; frames are 1/80 s, so a 0.25 s clip is 20 frames.
    void SetUp() override {
        root = &makeCanvas();
        // The box is pinned to the canvas's bottom-left corner, so the centre given here is also
        // the anchored position that pos() reads back.
        panel = &makeBox(*root, "panel", {540, 960}, {400, 300});
        rect = panel->getComponent<RectTransform>();
        anim = &panel->addComponent<Animator>();
    }
    UiClip& add(const std::string& trigger, UiClip clip) {
        UiClip& c = anim->addClip(trigger, std::move(clip));
        // The trigger is captured by value because the handler runs long after the caller's string
        // argument is gone.
        c.onEnd.add([this, trigger] { ends.push_back(trigger); });
        return c;
    }
    glm::vec2 pos() const { return rect->anchoredPosition(); }

    SceneObject* root = nullptr;
    SceneObject* panel = nullptr;
    RectTransform* rect = nullptr;
    Animator* anim = nullptr;
    std::vector<std::string> ends;
};

TEST_F(AnimatorTest, SlideInStartsAtTheOffsetAndEndsAtTheBaseWithOneEndEvent) {
    add("in", UiClip::slideIn({0, -500}, 0.25f, Ease::Linear));
    anim->setTrigger("in");
    EXPECT_EQ(pos(), glm::vec2(540, 460)); // the first pose shows at once, no flash at the base
    // Ten of the 20 frames is half way on a linear ease: 460 + 500 / 2 = 710.
    frame(10);
    EXPECT_NEAR(pos().y, 710, 0.01f);
    // Nineteen frames make 0.2375 s, just short of 0.25 s, so the clip must still be running; the
    // next frame ends it.
    frame(9);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(anim->playing("in"));
    frame();
    EXPECT_EQ(pos(), glm::vec2(540, 960));
    EXPECT_EQ(ends, std::vector<std::string>{"in"});
    frame(40);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_FALSE(anim->playing());
}

TEST_F(AnimatorTest, OutThenInComesBackToTheDesignedPlace) {
    add("out", UiClip::slideOut({800, 0}, 0.25f));
    add("in", UiClip::slideIn({800, 0}, 0.25f));
    anim->setTrigger("out");
    frame(20);
    EXPECT_EQ(pos(), glm::vec2(1340, 960));
    anim->setTrigger("in"); // its base is the designed place, not where "out" left the panel
    // 540 + 800 = 1340, which is also where "out" stopped; taking that place as the base would
    // give 2140 instead.
    EXPECT_EQ(pos(), glm::vec2(1340, 960));
    frame(20);
    EXPECT_EQ(pos(), glm::vec2(540, 960));
    // Moving the base shifts later clips with it: the same 800 offset now ends at 100 + 800 = 900.
    anim->setBasePosition({100, 100});
    anim->setTrigger("out");
    frame(20);
    EXPECT_EQ(pos(), glm::vec2(900, 100));
}

TEST_F(AnimatorTest, ScalePopPeaksHalfwayAndReturnsExactlyToTheBase) {
    // A base scale other than 1 shows that the pop multiplies it: the peak is 2 * 1.2 = 2.4, not
    // 1.2.
    rect->setScale({2, 2});
    add("pop", UiClip::scalePop(1.2f, 0.2f, Ease::Linear));
    anim->setTrigger("pop");
    frame(8); // 0.1 s: the middle
    EXPECT_NEAR(rect->scale().x, 2.4f, 1e-4f);
    frame(8);
    EXPECT_EQ(rect->scale(), glm::vec2(2, 2));
    EXPECT_EQ(ends, std::vector<std::string>{"pop"});
}

TEST_F(AnimatorTest, AShakeRocksAboutTheBaseTiltAndEndsOnIt) {
    // 0.8 s is 64 frames; four cycles of 16 frames. The largest tilt of each half tells growing
    // from dying; none passes the clip's degrees, and the pose at the end is the base exactly.
    struct Case { bool grows; };
    for (const Case c : {Case{true}, Case{false}}) {
        // The base tilt is not zero, so a shake that rocked about 0 or ended there would fail.
        // Both passes use the same panel, hence the reset and a separate trigger name for each.
        rect->setZRotation(10);
        anim->stop();
        anim->addClip(c.grows ? "grow" : "die", UiClip::shake(6, 4, 0.8f, c.grows));
        anim->setTrigger(c.grows ? "grow" : "die");
        EXPECT_FLOAT_EQ(rect->zRotation(), 10);
        float firstHalf = 0, secondHalf = 0;
        bool leftOfBase = false, rightOfBase = false;
        for (int i = 1; i <= 64; ++i) {
            frame();
            const float tilt = rect->zRotation() - 10;
            EXPECT_LE(std::abs(tilt), 6.0f + 1e-4f);
            (i <= 32 ? firstHalf : secondHalf) = std::max(i <= 32 ? firstHalf : secondHalf, std::abs(tilt));
            // The tilt has to pass one degree on both sides of the base at some frame, so a
            // one-sided wobble does not count.
            leftOfBase |= tilt < -1;
            rightOfBase |= tilt > 1;
        }
        EXPECT_FLOAT_EQ(rect->zRotation(), 10) << c.grows;
        EXPECT_TRUE(leftOfBase && rightOfBase) << c.grows;
        if (c.grows) EXPECT_GT(secondHalf, firstHalf * 1.5f);
        else EXPECT_GT(firstHalf, secondHalf * 1.5f);
        EXPECT_FALSE(anim->playing());
    }
}

TEST_F(AnimatorTest, FadeDrivesTheGroupAlphaOfTheObjectAndItsChildren) {
    auto& child = makeImage(*panel, "child", {200, 150}, {100, 100});
    child.setColour({1, 1, 1, 0.8f});
    add("hide", UiClip::fade(1, 0, 0.25f, Ease::Linear));
    ASSERT_NE(panel->getComponent<UiGroup>(), nullptr); // the fade brought its group
    anim->setTrigger("hide");
    frame(10);
    EXPECT_NEAR(panel->getComponent<UiGroup>()->alpha(), 0.5f, 1e-4f);
    ASSERT_EQ(draw().quads.size(), 1u);
    // The child's own alpha times the group's: 0.8 * 0.5 = 0.4. The panel has no graphic itself,
    // so the child's quad is the only one.
    EXPECT_NEAR(draw().quads[0].colour.a, 0.4f, 1e-4f);
    frame(10);
    EXPECT_TRUE(draw().quads.empty()); // fully faded out: nothing to draw
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesWhereItIsAndIgnoresTriggers) {
    add("in", UiClip::slideIn({0, -400}, 0.25f, Ease::Linear));
    add("pop", UiClip::scalePop());
    anim->setTrigger("in");
    frame(5);
    const glm::vec2 frozen = pos();
    anim->setEnabled(false);
    frame(40);
    EXPECT_EQ(pos(), frozen);
    anim->setTrigger("pop");
    anim->advance(1.0f); // even asked directly
    EXPECT_FALSE(anim->playing("pop"));
    EXPECT_EQ(rect->scale(), glm::vec2(1, 1));
    EXPECT_EQ(pos(), frozen);
    EXPECT_TRUE(ends.empty());

    anim->setEnabled(true); // carries on from where it stood
    // Five frames ran before the freeze, so 14 more make 19 and the next one ends the clip.
    // Neither the 40 disabled frames nor the direct advance may count, and the ignored "pop" must
    // not start late.
    frame(14);
    EXPECT_TRUE(ends.empty());
    frame();
    EXPECT_EQ(ends, std::vector<std::string>{"in"});
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesScaledClipsOnly) {
    struct Case { bool unscaled; bool moves; };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        ends.clear();
        anim->setUnscaledTime(c.unscaled);
        add(c.unscaled ? "u" : "s", UiClip::slideIn({0, -400}, 0.25f, Ease::Linear));
        world.time().setTimeScale(0);
        anim->setTrigger(c.unscaled ? "u" : "s");
        // Twenty frames would finish the clip at normal speed. At time scale 0 the scaled clip
        // stays at its first pose, y = 960 - 400 = 560, while the unscaled one reaches the base
        // and ends.
        frame(20);
        EXPECT_EQ(pos() == glm::vec2(540, 960), c.moves) << "unscaled " << c.unscaled;
        EXPECT_EQ(ends.size(), c.moves ? 1u : 0u) << "unscaled " << c.unscaled;
        world.time().setTimeScale(1);
        frame(20);
        EXPECT_EQ(pos(), glm::vec2(540, 960));
    }
}

TEST_F(AnimatorTest, AClipOnTheSameChannelCutsTheOtherOffWithoutItsEndEvent) {
    add("out", UiClip::slideOut({0, 600}, 0.25f));
    add("in", UiClip::slideIn({0, 600}, 0.25f));
    add("pop", UiClip::scalePop(1.2f, 0.25f));
    anim->setTrigger("out");
    anim->setTrigger("pop"); // another channel: both run
    frame(10);
    anim->setTrigger("in");
    EXPECT_FALSE(anim->playing("out"));
    EXPECT_TRUE(anim->playing("pop"));
    // "pop" is already ten frames in and has ten left, while "in" needs all 20, so "pop" ends
    // first. "out" was cut off half way and must not appear in the list.
    frame(20);
    EXPECT_EQ(ends, (std::vector<std::string>{"pop", "in"}));
    EXPECT_EQ(pos(), glm::vec2(540, 960));
}

TEST_F(AnimatorTest, EndHandlersMayChainClipsOrRemoveTheObject) {
    // This reference is used again after another clip has been added, so addClip must leave
    // earlier clips where they are in memory.
    UiClip& in = add("in", UiClip::slideIn({0, -400}, 0.25f));
    add("pop", UiClip::scalePop(1.2f, 0.1f));
    in.onEnd.add([this] { anim->setTrigger("pop"); });
    anim->setTrigger("in");
    frame(20);
    EXPECT_TRUE(anim->playing("pop"));
    // The chained pop lasts 0.1 s, which is 8 frames counted from the frame in which "in" ended.
    frame(8);
    EXPECT_EQ(ends, (std::vector<std::string>{"in", "pop"}));

    UiClip& gone = add("gone", UiClip::fade(1, 0, 0.1f));
    // The handler removes the object that owns the animator while that animator is still reporting
    // the end, so the update must cope with its owner going away. After this, panel, rect and anim
    // must not be used.
    gone.onEnd.add([this] { world.remove(*panel); });
    anim->setTrigger("gone");
    frame(10);
    EXPECT_EQ(world.find("panel"), nullptr);
}

TEST_F(AnimatorTest, SeveralClipsMayShareATrigger) {
    add("show", UiClip::slideIn({0, -400}, 0.25f));
    add("show", UiClip::fade(0, 1, 0.25f));
    // The slide and the fade drive different channels, so neither cuts the other off: both first
    // poses show at once, and each clip reports its own end.
    anim->setTrigger("show");
    EXPECT_EQ(panel->getComponent<UiGroup>()->alpha(), 0);
    EXPECT_EQ(pos(), glm::vec2(540, 560));
    frame(20);
    EXPECT_EQ(ends, (std::vector<std::string>{"show", "show"}));
}

TEST_F(AnimatorTest, InstantClipsAndBadInputAreHandledQuietly) {
    add("snap", UiClip::slideOut({50, 0}, 0));
    anim->setTrigger("snap");
    EXPECT_EQ(pos(), glm::vec2(590, 960)); // a zero-length clip lands at once
    // The pose lands with the trigger, but the end event is only checked after a frame has run.
    frame();
    EXPECT_EQ(ends, std::vector<std::string>{"snap"});

    anim->setTrigger("nope");
    anim->setTrigger("nope");
    // Asking twice for the same unknown trigger logs one line, so a repeated mistake does not
    // flood the log.
    EXPECT_EQ(logLinesContaining("no clip for trigger 'nope'"), 1u);

    UiClip bad = UiClip::fade(0, 1);
    bad.duration = -1;
    add("bad", bad);
    EXPECT_EQ(logLinesContaining("invalid duration"), 1u);
    // The clip with the negative duration is reported when added but still kept: its trigger works
    // and it ends within one frame.
    anim->setTrigger("bad");
    frame();
    EXPECT_EQ(ends.back(), "bad");
}
