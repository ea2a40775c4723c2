// The command line of the control channel's companions: the autopilot trial.
#include <gtest/gtest.h>

#include "app/desktop/CommandLine.h"

// Zero, negative and non-numeric counts must each give an error naming the option. Without the
// option trialRounds stays an empty optional, so no trial can be told apart from any count.
TEST(ControlCommandLine, AutopilotTrialTakesARoundCount) {
    auto r = app::parseCommandLine({"--autopilot-trial", "20", "--seed=4", "--frames", "9000"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.trialRounds, 20);
    EXPECT_EQ(r.options.seed, 4u);
    EXPECT_EQ(r.options.frames, 9000u);
    for (const char* bad : {"0", "-2", "many"}) {
        const auto b = app::parseCommandLine({"--autopilot-trial", bad});
        EXPECT_NE(b.error.find("--autopilot-trial"), std::string::npos) << bad;
    }
    EXPECT_FALSE(app::parseCommandLine({"--control"}).options.trialRounds.has_value());
}
