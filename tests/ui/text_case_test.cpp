/*
 * Compares engine::toUpperUtf8 with a table of whole strings, since the result can be longer than
 * the input: "ß" becomes two letters, and one bad byte becomes the three bytes of U+FFFD. A row's
 * name becomes the test's suffix, so it must be unique and hold only ASCII letters, digits or
 * underscores.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/TextCase.h"

namespace {

struct CaseRow {
    const char* name;
    std::string input;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in CaseRow's namespace;
// without it a failing row would be printed as raw bytes.
void PrintTo(const CaseRow& row, std::ostream* os) { *os << row.name; }

class ToUpper : public ::testing::TestWithParam<CaseRow> {};

TEST_P(ToUpper, MapsEveryCodePoint) {
    EXPECT_EQ(engine::toUpperUtf8(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ToUpper,
    ::testing::Values(
        CaseRow{"Empty", "", ""},
        CaseRow{"Ascii", "play again 2x!", "PLAY AGAIN 2X!"},
        CaseRow{"Polish", "zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ"},
        CaseRow{"Russian", "играй", "ИГРАЙ"},
        CaseRow{"UkrainianLetters", "їжак ґанок", "ЇЖАК ҐАНОК"},
        // "ß" is written "SS" in capitals.
        CaseRow{"German", "Größe straße", "GRÖSSE STRASSE"},
        // Accents are kept; the final sigma becomes the capital sigma.
        CaseRow{"Greek", "παίζω ξανά ς", "ΠΑΊΖΩ ΞΑΝΆ Σ"},
        CaseRow{"MixedScripts", "Level 3 – ок, jeszcze", "LEVEL 3 – ОК, JESZCZE"},
        CaseRow{"NoCaseScriptsUnchanged", "进行游戏 プレイする 재생", "进行游戏 プレイする 재생"},
        CaseRow{"AlreadyUpper", "ZAŻÓŁĆ", "ZAŻÓŁĆ"},
        // Invalid bytes become U+FFFD, one per broken sequence, and never swallow a neighbour.
        CaseRow{"StrayByte", "ab\xFF" "cd", "AB\xEF\xBF\xBD" "CD"},
        CaseRow{"TruncatedAtEnd", "ok\xD0", "OK\xEF\xBF\xBD"},
        CaseRow{"TruncatedBeforeLetter", "\xE8\xBF" "a", "\xEF\xBF\xBD" "A"},
        CaseRow{"Overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const ::testing::TestParamInfo<CaseRow>& info) { return std::string(info.param.name); });

} // namespace
