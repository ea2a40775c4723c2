#include <gtest/gtest.h>

#include <vector>

#include "engine/desktop/FramePacer.h"

namespace engine {
namespace {

// A clock that moves only when told; sleeping moves it by the time slept plus an overshoot,
// like a real sleep that wakes late.
class FakeClockPacer : public ::testing::Test {
protected:
    double now = 100.0;
    double overshoot = 0;
    std::vector<double> sleeps;
    FramePacer pacer{[this] { return now; }, [this](double s) { sleeps.push_back(s); now += s + overshoot; }};
};

TEST_F(FakeClockPacer, FirstFrameReportsANominalTime) {
    EXPECT_FLOAT_EQ(pacer.beginFrame(), static_cast<float>(FramePacer::kFirstFrameSeconds));
    EXPECT_EQ(pacer.frames(), 1);
}

TEST_F(FakeClockPacer, MeasuresTheRealFrameTime) {
    pacer.beginFrame();
    now += 0.030;
    EXPECT_NEAR(pacer.beginFrame(), 0.030, 1e-6);
    now += 0.001;
    EXPECT_NEAR(pacer.beginFrame(), 0.001, 1e-6);
}

TEST_F(FakeClockPacer, ClampsStallsAndBackwardClocks) {
    pacer.beginFrame();
    now += 5.0; // a breakpoint, a window drag
    EXPECT_FLOAT_EQ(pacer.beginFrame(), static_cast<float>(FramePacer::kMaxFrameSeconds));
    now -= 1.0;
    EXPECT_FLOAT_EQ(pacer.beginFrame(), 0.0f);
}

TEST_F(FakeClockPacer, SleepsTheRestOfTheFrame) {
    pacer.beginFrame();
    now += 0.004; // the frame's own work
    EXPECT_NEAR(pacer.sleepTime(50), 0.016, 1e-9);
    pacer.waitForNextFrame(50);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(pacer.beginFrame(), 0.020, 1e-6);
}

TEST_F(FakeClockPacer, NoSleepWithoutATargetOrForASlowFrame) {
    EXPECT_EQ(pacer.sleepTime(60), 0.0) << "before the first frame";
    pacer.beginFrame();
    for (int target : {0, -1, -60}) {
        EXPECT_EQ(pacer.sleepTime(target), 0.0) << target;
        pacer.waitForNextFrame(target);
    }
    now += 0.050; // longer than a 30 fps frame
    EXPECT_EQ(pacer.sleepTime(30), 0.0);
    pacer.waitForNextFrame(30);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(FakeClockPacer, LateWakeUpsDoNotLowerTheAverageRate) {
    overshoot = 0.002; // every sleep wakes 2 ms late
    const double start = now;
    const int frames = 300;
    pacer.beginFrame();
    for (int i = 0; i < frames; ++i) {
        now += 0.003;
        pacer.waitForNextFrame(60);
        pacer.beginFrame();
    }
    EXPECT_NEAR((now - start) / frames, 1.0 / 60.0, 1e-4);
}

TEST_F(FakeClockPacer, ASlowFrameIsNotMadeUpWithABurst) {
    pacer.beginFrame();
    now += 0.1; // one slow frame, no sleep
    pacer.waitForNextFrame(60);
    pacer.beginFrame();
    now += 0.001;
    EXPECT_NEAR(pacer.sleepTime(60), 1.0 / 60.0 - 0.001, 1e-9);
}

} // namespace
} // namespace engine
