#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/RoutineRunner.h"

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
        // What is left over is the fraction of the next step, below one whole step.
        EXPECT_NEAR(acc.fraction() * 0.02, c.frames * c.frame - total * 0.02, 1e-9) << "frame " << c.frame;
        EXPECT_LT(acc.fraction(), 1.0);
    }
}

TEST(StepAccumulator, CapsStepsOfALongFrameAndDropsTheRest) {
    StepAccumulator acc(0.02, 5);
    EXPECT_EQ(acc.advance(1.0), 5);
    EXPECT_DOUBLE_EQ(acc.remainder(), 0.0);
    EXPECT_DOUBLE_EQ(acc.fraction(), 0.0);
    EXPECT_EQ(acc.advance(0.02), 1);
    EXPECT_EQ(acc.advance(0.0), 0);
    EXPECT_EQ(acc.advance(-1.0), 0);
}

// The loop's answer for each frame: the steps to run and the fraction of a step left over.
TEST(FrameLoop, GivesTheStepsAndTheFractionOfEachFrame) {
    struct Case { float frame; float timeScale; int steps; float fraction; };
    const Case cases[] = {
        {1.0f / 80, 1, 0, 0.625f},  // 12.5 ms of a 20 ms step
        {1.0f / 80, 1, 1, 0.25f},   // 25 ms: one step, 5 ms over
        {1.0f / 80, 1, 0, 0.875f},
        {1.0f / 80, 1, 1, 0.5f},
        {1.0f / 80, 0, 0, 0.5f},    // paused: nothing moves on
        {0.01f, 1, 1, 0.0f},        // exactly one step more
        {1.0f, 1, 5, 0.0f},         // a stall: at most five steps, the rest dropped
        {-1.0f, 1, 0, 0.0f},        // a negative frame time counts as none
    };
    Time time;
    FrameLoop loop;
    std::uint64_t frames = 0;
    for (const auto& c : cases) {
        time.setTimeScale(c.timeScale);
        const FrameTiming t = loop.beginFrame(time, c.frame);
        ++frames;
        EXPECT_EQ(t.steps, c.steps) << "frame " << frames;
        EXPECT_NEAR(t.fraction, c.fraction, 1e-4) << "frame " << frames;
        EXPECT_FLOAT_EQ(time.stepFraction(), t.fraction);
        EXPECT_EQ(time.frameCount(), frames);
    }
}

// The routine runner on its own: what is due when.
TEST(RoutineRunner, ResumesEachWaitWhenItIsDue) {
    Log log;
    log.setEchoToStderr(false);
    RoutineRunner runner(log);
    std::vector<std::string> seen;
    auto make = [&seen](Routine r) { return std::make_shared<Routine>(std::move(r)); };
    auto next = make([](std::vector<std::string>& s) -> Routine { co_await nextFrame(); s.push_back("next"); }(seen));
    auto delay = make([](std::vector<std::string>& s) -> Routine { co_await seconds(0.05f); s.push_back("delay"); }(seen));
    auto late = make([](std::vector<std::string>& s) -> Routine { co_await endOfFrame(); s.push_back("late"); }(seen));
    // Started in frame 1: next frame and the delay from frame 2 on; the end of the frame that
    // waits from the render phase on is the next frame's.
    runner.start(next, 1, FramePhase::Update);
    runner.start(delay, 1, FramePhase::Update);
    runner.start(late, 1, FramePhase::Render);
    EXPECT_EQ(runner.waiting(), 3u);
    runner.run(Wait::NextFrame, 1, 0.02f, FramePhase::Routines);
    runner.run(Wait::EndOfFrame, 1, 0.02f, FramePhase::EndOfFrame);
    EXPECT_TRUE(seen.empty());
    runner.run(Wait::NextFrame, 2, 0.02f, FramePhase::Routines);
    EXPECT_EQ(seen, std::vector<std::string>{"next"});
    runner.run(Wait::EndOfFrame, 2, 0.02f, FramePhase::EndOfFrame);
    EXPECT_EQ(seen, (std::vector<std::string>{"next", "late"}));
    runner.run(Wait::NextFrame, 3, 0.02f, FramePhase::Routines);  // 40 ms of 50
    EXPECT_EQ(seen.size(), 2u);
    runner.run(Wait::NextFrame, 4, 0.02f, FramePhase::Routines);
    EXPECT_EQ(seen, (std::vector<std::string>{"next", "late", "delay"}));
    EXPECT_EQ(runner.waiting(), 0u);
    // A routine whose owner let it go is dropped unresumed.
    auto gone = make([](std::vector<std::string>& s) -> Routine { co_await nextFrame(); s.push_back("gone"); }(seen));
    runner.start(gone, 4, FramePhase::Update);
    gone.reset();
    runner.run(Wait::NextFrame, 5, 0.02f, FramePhase::Routines);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(runner.waiting(), 0u);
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

// A long session loads the game scene thousands of times, each asking for a capture: the record
// of them keeps only the latest, so it cannot grow without bound.
TEST(CaptureRequests, KeepOnlyTheLatest) {
    engine::World w;
    const std::size_t n = engine::World::kKeptCaptureRequests;
    for (std::size_t i = 0; i < n + 25; ++i) w.captureScreen("shot-" + std::to_string(i) + ".png");
    ASSERT_EQ(w.capturesRequested().size(), n);
    EXPECT_EQ(w.capturesRequested().front(), "shot-25.png");
    EXPECT_EQ(w.capturesRequested().back(), "shot-" + std::to_string(n + 24) + ".png");
}

} // namespace
