#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

constexpr float kFrame = 1.0f / 80.0f;

// A system that writes its hooks into the journal, to see where they fall in the frame.
class SystemProbe : public EngineSystem {
public:
    explicit SystemProbe(Journal& j) : m_j(j) {}
    void physicsStep(World&, float) override { m_j.add("sys:physics"); }
    void pointerEvents(World&) override { m_j.add("sys:pointer"); }
    void render(World&) override { m_j.add("sys:render"); }

private:
    Journal& m_j;
};

TEST(StepAccumulator, CountsWholeStepsOfOddFrameTimes) {
    struct Case { double frame; int frames; int expectedSteps; };
    const Case cases[] = {
        {1.0 / 80, 8, 5},    // 8 x 12.5 ms = 100 ms = 5 steps, despite rounding
        {1.0 / 60, 6, 5},    // 6 x 16.67 ms = 100 ms
        {0.013, 100, 65},    // 1.3 s
        {0.02, 10, 10},
        {0.007, 3, 1},       // 21 ms
    };
    for (const auto& c : cases) {
        StepAccumulator acc(0.02, 5);
        int total = 0;
        for (int i = 0; i < c.frames; ++i) total += acc.advance(c.frame);
        EXPECT_EQ(total, c.expectedSteps) << "frame " << c.frame;
    }
}

TEST(StepAccumulator, CapsStepsOfALongFrameAndDropsTheRest) {
    StepAccumulator acc(0.02, 5);
    EXPECT_EQ(acc.advance(1.0), 5);
    EXPECT_DOUBLE_EQ(acc.remainder(), 0.0);
    EXPECT_EQ(acc.advance(0.02), 1);
    EXPECT_EQ(acc.advance(0.0), 0);
    EXPECT_EQ(acc.advance(-1.0), 0);
}

TEST(FrameOrder, CreateStartStepsUpdatesRoutinesRenderInOrder) {
    Journal j;
    World w;
    w.addSystem(std::make_unique<SystemProbe>(j));
    auto& o = w.createObject("a");
    auto& r = o.addComponent<Recorder>(j, "a");
    r.startRoutine([](Journal& jj) -> Routine {
        jj.add("routine:first");
        for (;;) {
            co_await nextFrame();
            jj.add("routine:nextFrame");
            co_await endOfFrame();
            jj.add("routine:endOfFrame");
        }
    }(j));
    j.add("--frame");
    w.runFrame(0.02f); // exactly one physics step
    const std::vector<std::string> expected = {
        "a:create", "a:activate", "routine:first", "--frame",
        "a:start", "a:step", "sys:physics", "sys:pointer", "a:update",
        "routine:nextFrame", "sys:render", "routine:endOfFrame",
    };
    EXPECT_EQ(j.lines, expected);
    j.lines.clear();
    w.runFrame(0.02f);
    const std::vector<std::string> second = {"a:step", "sys:physics", "sys:pointer", "a:update",
                                             "routine:nextFrame", "sys:render", "routine:endOfFrame"};
    EXPECT_EQ(j.lines, second);
}

TEST(FrameOrder, UpdatesRunInCreationOrderAndNewcomersWaitForTheNextFrame) {
    Journal j;
    World w;
    auto& a = w.createObject("a").addComponent<Recorder>(j, "a");
    w.createObject("b").addComponent<Recorder>(j, "b");
    a.onUpdate = [&] {
        if (w.time().frameCount() == 1) w.createObject("c").addComponent<Recorder>(j, "c");
    };
    w.runFrame(kFrame);
    w.runFrame(kFrame);
    std::vector<std::string> seq;
    for (auto& l : j.lines)
        if (l.find(":update") != std::string::npos || l.find(":start") != std::string::npos) seq.push_back(l);
    // Every pending start runs before the frame's first update.
    const std::vector<std::string> expected = {"a:start", "b:start", "a:update", "b:update",
                                               "c:start", "a:update", "b:update", "c:update"};
    EXPECT_EQ(seq, expected);
}

TEST(FrameOrder, StartRunsBeforeTheFirstStepOfAnObjectCreatedInAStep) {
    Journal j;
    World w;
    auto& a = w.createObject("a").addComponent<Recorder>(j, "a");
    a.updating = false;
    bool made = false;
    a.onStep = [&] {
        if (made) return;
        made = true;
        w.createObject("n").addComponent<Recorder>(j, "n").updating = false;
    };
    w.runFrame(0.04f); // two steps in one frame
    const std::vector<std::string> expected = {"a:create", "a:activate", "a:start", "a:step", "n:create",
                                               "n:activate", "n:start", "n:step", "a:step"};
    // n starts at the top of the second step, before any of its callbacks.
    std::vector<std::string> got = j.lines;
    ASSERT_GE(got.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 6),
              std::vector<std::string>(expected.begin(), expected.begin() + 6));
    EXPECT_EQ(j.with("n:"), (std::vector<std::string>{"n:create", "n:activate", "n:start", "n:step"}));
}

TEST(FrameOrder, ComponentsWithoutPerFrameWorkLeaveTheUpdateLists) {
    Journal j;
    World w;
    auto& r = w.createObject("a").addComponent<Recorder>(j, "a");
    r.updating = false;
    r.stepping = false;
    for (int i = 0; i < 5; ++i) w.runFrame(0.02f);
    EXPECT_TRUE(j.with("a:update").empty());
    EXPECT_TRUE(j.with("a:step").empty());
    EXPECT_EQ(j.with("a:start").size(), 1u);
}

TEST(Time, ScaleZeroStopsStepsScaledTimeAndDelaysButNotFrames) {
    Journal j;
    World w;
    auto& r = w.createObject("a").addComponent<Recorder>(j, "a");
    r.updating = false;
    int delayDone = 0, frames = 0;
    r.startRoutine([](int& done) -> Routine { co_await seconds(0.1f); ++done; }(delayDone));
    r.startRoutine([](int& f) -> Routine { for (;;) { co_await nextFrame(); ++f; } }(frames));
    w.time().setTimeScale(0);
    for (int i = 0; i < 40; ++i) w.runFrame(kFrame);
    EXPECT_TRUE(j.with("a:step").empty());
    EXPECT_EQ(w.physicsSteps(), 0u);
    EXPECT_FLOAT_EQ(w.time().deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(w.time().unscaledDeltaTime(), kFrame);
    EXPECT_EQ(delayDone, 0);
    EXPECT_EQ(frames, 40);
    w.time().setTimeScale(1);
    for (int i = 0; i < 8; ++i) w.runFrame(kFrame);
    EXPECT_EQ(delayDone, 1);
    EXPECT_EQ(j.with("a:step").size(), 5u);
}

TEST(Time, DeltaInsidePhysicsStepIsTheStepLength) {
    World w;
    struct Probe : Component {
        float seen = -1;
        void physicsStep() override { seen = world().time().deltaTime(); }
    };
    auto& p = w.createObject().addComponent<Probe>();
    w.runFrame(0.05f);
    EXPECT_FLOAT_EQ(p.seen, 0.02f);
    EXPECT_FLOAT_EQ(w.time().deltaTime(), 0.05f);
}

TEST(Resume, NoticeReachesActiveComponentsOnceAtTheNextFrame) {
    Journal j;
    World w;
    w.createObject("a").addComponent<Recorder>(j, "a");
    auto& off = w.createObject("b");
    off.addComponent<Recorder>(j, "b");
    off.setActive(false);
    w.queueResume();
    w.runFrame(kFrame);
    w.runFrame(kFrame);
    EXPECT_EQ(j.with("a:resume").size(), 1u);
    EXPECT_TRUE(j.with("b:resume").empty());
}

} // namespace
