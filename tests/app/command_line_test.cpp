#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::parseCommandLine;

TEST(CommandLine, ParsesEveryOptionInBothForms) {
    auto r = parseCommandLine({"--headless", "--frames", "2000", "--seed=7", "--data-dir", "/tmp/q", "--lang=Polish",
                               "--editor", "--screenshot", "shot.png", "--clock", "2026-12-23T10:00:00"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 2000u);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/q");
    EXPECT_EQ(r.options.language, "Polish");
    EXPECT_TRUE(r.options.editor);
    EXPECT_EQ(r.options.screenshot, "shot.png");
    EXPECT_EQ(r.options.clock, "2026-12-23T10:00:00");
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingIt) {
    struct Case { std::vector<std::string> args; std::string mention; };
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "\"-3\""},
        {{"--frames", "12x"}, "\"12x\""},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--data-dir="}, "--data-dir"},
        {{"--bogus"}, "\"--bogus\""},
    };
    for (const auto& c : cases) {
        auto r = parseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mention), std::string::npos) << r.error;
    }
}
