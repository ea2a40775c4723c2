#pragma once
// One language's translations: (English phrase, translation) pairs in table order. A key may
// occur twice; only its first pair counts.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

struct LanguageTable {
    std::string language;  // the name that selects it: "Polish", "Chinese", ...
    std::vector<std::pair<std::string, std::string>> pairs;
    // Keys whose translation reads before its number although it has no colon (Japanese "あと 40").
    std::vector<std::string> phrase_before_number;

    // The translation of the first pair with exactly this key (ordinal, case-sensitive); null if none.
    const std::string* lookup(std::string_view key) const;
    // Whether the translation of this key is shown before the number it goes with: it ends with
    // a colon, or the table says so. False for a key the table lacks.
    bool phraseBeforeNumber(std::string_view key) const;
};

// Reads a table file:
//   {"language": "Polish", "phrase_before_number": [...], "pairs": [["play", "graj"], ...]}
// ("phrase_before_number" may be left out). On a file that is not of this shape the result is
// empty and `error` says what is wrong and where.
std::optional<LanguageTable> parseLanguageTable(std::string_view json, std::string& error);

} // namespace game
