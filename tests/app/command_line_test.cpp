/*
 * Hands argument lists straight to the command line parser and checks the options and the error
 * text it returns, without launching the game. An empty error means the line was accepted, so the
 * accepting tests look at it before they trust the values. Options are given both as "--name
 * value" and as "--name=value", and a table of bad lines covers the refusals.
 */
#include <gtest/gtest.h>

#include "app/desktop/CommandLine.h"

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
    EXPECT_EQ(r.options.windowWidth, 0) << "no --window: the default size";
}

TEST(CommandLine, WindowSizeInEitherCase) {
    for (const char* arg : {"--window=1080x2400", "--window=1080X2400"}) {
        auto r = parseCommandLine({arg});
        ASSERT_EQ(r.error, "") << arg;
        EXPECT_EQ(r.options.windowWidth, 1080);
        EXPECT_EQ(r.options.windowHeight, 2400);
    }
    auto r = parseCommandLine({"--window", "1920x1080"});
    EXPECT_EQ(r.options.windowWidth, 1920);
    EXPECT_EQ(r.options.windowHeight, 1080);
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingIt) {
    struct Case { std::vector<std::string> args; std::string mention; };
    // Each mention is the part of the message that tells the user what to correct: the option or
    // the quoted value. 4294967296 is 2^32, one more than 32 unsigned bits can hold.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "\"-3\""},
        {{"--frames", "12x"}, "\"12x\""},
        {{"--frames", "0", "--screenshot", "a.png"}, "--frames 0 runs none"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--data-dir="}, "--data-dir"},
        {{"--bogus"}, "\"--bogus\""},
        {{"--window", "1080"}, "\"1080\""},
        {{"--window", "1080x"}, "\"1080x\""},
        {{"--window=0x1920"}, "\"0x1920\""},
        {{"--window", "100x100"}, "--window"},
        {{"--window", "1080x99999"}, "\"1080x99999\""},
        {{"--window", "-5x900"}, "\"-5x900\""},
        // On/off options take no value, so "=no" can never be read as on.
        {{"--headless=no"}, "--headless takes no value"},
        {{"--autopilot=off"}, "--autopilot takes no value"},
        {{"--editor="}, "--editor takes no value"},
        {{"--control=1"}, "--control takes no value"},
    };
    for (const auto& c : cases) {
        // Searching for a fragment leaves the rest of the wording free to change. Bad input that
        // is accepted fails here too, because an empty error contains none of the fragments.
        auto r = parseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mention), std::string::npos) << r.error;
    }
}
