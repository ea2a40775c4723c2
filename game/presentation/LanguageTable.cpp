/*
 * Turns the text of one table file into a LanguageTable and answers lookups on it. The parser
 * checks the shape step by step and fills a local table that leaves the function only after the
 * last check, so a caller gets a whole table or nothing. Lookups scan the pairs from the front,
 * and the colon test works on what such a lookup finds.
 */
#include "game/presentation/LanguageTable.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace game {

const std::string* LanguageTable::lookup(std::string_view key) const {
    // Going from the front makes the first of two pairs with the same key win. The result points
    // into pairs, so it holds only while the table lives and pairs is unchanged.
    for (const auto& [k, translation] : pairs)
        if (k == key) return &translation;
    return nullptr;
}

bool LanguageTable::phraseBeforeNumber(std::string_view key) const {
    const std::string* t = lookup(key);
    if (!t) return false;
    // An ASCII or a full-width colon, maybe followed by spaces.
    std::string_view s = *t;
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // Trailing spaces are gone by now, so "Score:  " matches as "Score:". Only a translation
    // without a colon needs the list below.
    if (s.ends_with(":") || s.ends_with("\xEF\xBC\x9A")) return true;
    return std::find(phrase_before_number.begin(), phrase_before_number.end(), key) != phrase_before_number.end();
}

std::optional<LanguageTable> parseLanguageTable(std::string_view json, std::string& error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number too large for any type (an out_of_range error).
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    LanguageTable table;
    const auto language = doc.find("language");
    if (language == doc.end() || !language->is_string() || language->get<std::string>().empty()) {
        error = "\"language\" is missing or not a name";
        return std::nullopt;
    }
    table.language = language->get<std::string>();

    const auto pairs = doc.find("pairs");
    if (pairs == doc.end() || !pairs->is_array() || pairs->empty()) {
        error = "\"pairs\" is missing or not a list of pairs";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < pairs->size(); ++i) {
        const auto& p = (*pairs)[i];
        // The order of the tests matters: elements are read only once p is known to be an array of
        // two, and get<std::string>() would throw on another type, outside the try above. An empty
        // key is refused, an empty translation is not.
        if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string() ||
            p[0].get<std::string>().empty()) {
            error = "pair " + std::to_string(i + 1) + " is not [\"key\", \"translation\"]: " + p.dump();
            return std::nullopt;
        }
        table.pairs.emplace_back(p[0].get<std::string>(), p[1].get<std::string>());
    }

    if (const auto before = doc.find("phrase_before_number"); before != doc.end()) {
        if (!before->is_array()) {
            error = "\"phrase_before_number\" is not a list of keys";
            return std::nullopt;
        }
        for (const auto& k : *before) {
            if (!k.is_string()) {
                error = "\"phrase_before_number\" holds a value that is not a key: " + k.dump();
                return std::nullopt;
            }
            table.phrase_before_number.push_back(k.get<std::string>());
        }
    }
    return table;
}

} // namespace game
