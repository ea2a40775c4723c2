/*
 * Checks how a device's locale becomes one of the engine's language names. One function takes a
 * language and an optional country, either as separate codes or as a whole tag, and answers
 * "Unknown" when it cannot tell. The other takes a language name in any case and returns its
 * proper spelling, or an empty string when there is no such name. The first is driven by a table
 * of cases, the second by direct checks.
 */
#include <gtest/gtest.h>

#include "engine/desktop/LanguageNames.h"

namespace engine {
namespace {

// One row of the table. The language may be a bare code or a whole tag such as zh_TW.UTF-8, and
// the country may be empty.
struct LocaleCase {
    const char* language;
    const char* country;
    const char* expected;
};

class LanguageForLocale : public ::testing::TestWithParam<LocaleCase> {};

// Runs once per row; the message names the inputs, since a failing row is otherwise known only by
// its index.
TEST_P(LanguageForLocale, MapsToEngineName) {
    const LocaleCase& c = GetParam();
    EXPECT_EQ(languageNameForLocale(c.language, c.country), c.expected)
        << "language '" << c.language << "', country '" << c.country << "'";
}

// For Chinese a script outranks a region: zh-Hant with CN is Traditional, and zh_Hans_HK is
// Simplified although HK alone would make it Traditional. A region that decides nothing, such as
// US, leaves Simplified. The country never stands in for a missing language, so an empty language
// with TW is Unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageForLocale,
    ::testing::Values(
        // The game's own languages.
        LocaleCase{"pl", "PL", "Polish"}, LocaleCase{"de", "AT", "German"}, LocaleCase{"ru", "", "Russian"},
        LocaleCase{"ko", "KR", "Korean"}, LocaleCase{"ja", "JP", "Japanese"}, LocaleCase{"es", "MX", "Spanish"},
        LocaleCase{"fr", "CA", "French"}, LocaleCase{"it", "IT", "Italian"}, LocaleCase{"en", "GB", "English"},
        // Chinese goes by region or script; no region is Simplified.
        LocaleCase{"zh", "CN", "ChineseSimplified"}, LocaleCase{"zh", "SG", "ChineseSimplified"},
        LocaleCase{"zh", "", "ChineseSimplified"}, LocaleCase{"zh", "US", "ChineseSimplified"},
        LocaleCase{"zh", "TW", "ChineseTraditional"}, LocaleCase{"zh", "HK", "ChineseTraditional"},
        LocaleCase{"zh", "MO", "ChineseTraditional"}, LocaleCase{"zh", "Hant", "ChineseTraditional"},
        LocaleCase{"zh-Hant", "", "ChineseTraditional"}, LocaleCase{"zh_Hans_HK", "", "ChineseSimplified"},
        LocaleCase{"zh-Hant", "CN", "ChineseTraditional"}, LocaleCase{"zh_TW.UTF-8", "", "ChineseTraditional"},
        // Case does not matter.
        LocaleCase{"PL", "pl", "Polish"}, LocaleCase{"Zh", "tw", "ChineseTraditional"},
        LocaleCase{"ZH", "hk", "ChineseTraditional"}, LocaleCase{"EN", "", "English"},
        // Whole tags as some systems give them.
        LocaleCase{"pt_BR.UTF-8", "", "Portuguese"}, LocaleCase{"de_DE@euro", "", "German"},
        LocaleCase{"sr-Latn-RS", "", "SerboCroatian"},
        // The wider table, and codes that were renamed.
        LocaleCase{"nl", "NL", "Dutch"}, LocaleCase{"sv", "SE", "Swedish"}, LocaleCase{"tr", "TR", "Turkish"},
        LocaleCase{"uk", "UA", "Ukrainian"}, LocaleCase{"cs", "CZ", "Czech"}, LocaleCase{"ar", "EG", "Arabic"},
        LocaleCase{"nb", "NO", "Norwegian"}, LocaleCase{"no", "", "Norwegian"}, LocaleCase{"he", "", "Hebrew"},
        LocaleCase{"iw", "", "Hebrew"}, LocaleCase{"in", "", "Indonesian"}, LocaleCase{"fil", "PH", "Filipino"},
        // Nothing to go by.
        LocaleCase{"", "", "Unknown"}, LocaleCase{"", "TW", "Unknown"}, LocaleCase{"C", "", "Unknown"},
        LocaleCase{"POSIX", "", "Unknown"}, LocaleCase{"xx", "YY", "Unknown"}, LocaleCase{"e1", "", "Unknown"},
        LocaleCase{"-_.", "", "Unknown"}));

TEST(LanguageNames, TableCoversTheCommonLanguages) {
    // The forty-odd languages players' devices most often report must never read as Unknown.
    const char* codes[] = {"af", "ar", "bg", "bn", "ca", "cs", "da", "de", "el", "en", "es", "et", "fa", "fi",
                           "fr", "he", "hi", "hr", "hu", "id", "is", "it", "ja", "ko", "lt", "lv", "ms", "nl",
                           "no", "pl", "pt", "ro", "ru", "sk", "sl", "sr", "sv", "sw", "ta", "th", "tl", "tr",
                           "uk", "ur", "vi", "zh"};
    // Called without a country, so the language code alone must be enough. A failed EXPECT lets
    // the loop go on, and one run lists every code that is missing.
    for (const char* code : codes) EXPECT_NE(languageNameForLocale(code), "Unknown") << code;
}

// Only full names are accepted, whatever their case. A code such as "pl" is refused, and so is
// "Chinese", which does not say which of the two is meant. "Unknown" counts as a name of its own,
// so the empty string is what marks a failed lookup.
TEST(LanguageNames, CanonicalNameFixesCaseAndRejectsOthers) {
    EXPECT_EQ(canonicalLanguageName("polish"), "Polish");
    EXPECT_EQ(canonicalLanguageName("CHINESETRADITIONAL"), "ChineseTraditional");
    EXPECT_EQ(canonicalLanguageName("serbocroatian"), "SerboCroatian");
    EXPECT_EQ(canonicalLanguageName("Unknown"), "Unknown");
    EXPECT_EQ(canonicalLanguageName("pl"), "");
    EXPECT_EQ(canonicalLanguageName("Chinese"), "");
    EXPECT_EQ(canonicalLanguageName(""), "");
}

} // namespace
} // namespace engine
