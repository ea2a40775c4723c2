/*
 * Feeds query strings from one table to parseWebQuery and compares the resulting options and the
 * number of warnings with each row. A value that cannot be used leaves its option at the default
 * and adds a warning, while unknown keys and broken escapes add none. Warning texts are not
 * compared.
 */
#include "app/web/WebQuery.h"

#include <gtest/gtest.h>

using app::parseWebQuery;

TEST(WebQuery, ReadsTheAutomationKeys) {
    const struct {
        const char* query;
        bool control, autopilot;
        // Optional, so that a missing or rejected seed differs from a seed of 0. The largest
        // accepted value is 4294967295, the top of 32 bits; one more gives no seed and one
        // warning.
        std::optional<std::uint32_t> seed;
        const char* language;
        std::size_t warnings;
    } cases[] = {
        {"", false, false, std::nullopt, "", 0},
        {"?", false, false, std::nullopt, "", 0},
        {"?control=1&seed=7&lang=pl_PL&autopilot=1", true, true, 7u, "pl_PL", 0},
        {"control&autopilot", true, true, std::nullopt, "", 0},           // bare keys, no '?'
        {"?control=0&autopilot=off", false, false, std::nullopt, "", 0},
        {"?lang=pt%2DBR&utm_source=x&&", false, false, std::nullopt, "pt-BR", 0}, // escapes; unknown keys
        {"?lang=Portugu%C3%AAs+(Brasil)", false, false, std::nullopt, "Português (Brasil)", 0},
        {"?lang=%zz%4", false, false, std::nullopt, "%zz%4", 0},           // broken escapes kept
        {"?seed=4294967295", false, false, 4294967295u, "", 0},
        {"?seed=4294967296", false, false, std::nullopt, "", 1},           // out of range
        {"?seed=-1&seed=&seed=12x", false, false, std::nullopt, "", 3},
        {"?control=maybe", false, false, std::nullopt, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const auto q = parseWebQuery(c.query, "/data");
        EXPECT_EQ(q.options.control, c.control);
        EXPECT_EQ(q.options.autopilot, c.autopilot);
        EXPECT_EQ(q.options.seed, c.seed);
        EXPECT_EQ(q.options.language, c.language);
        // Counted per bad value, not per key: "seed=-1&seed=&seed=12x" gives 3.
        EXPECT_EQ(q.warnings.size(), c.warnings);
        // Always: the page's data folder and the only context a page gets.
        EXPECT_EQ(q.options.dataDir, "/data");
        EXPECT_TRUE(q.options.gles);
        EXPECT_FALSE(q.options.headless);
    }
}
