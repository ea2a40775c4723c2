#include "engine/desktop/LanguageNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace engine {
namespace {

// One table row. The code has to be written in lower case, because the lookup compares it exactly
// with a code that tagParts has already lowered.
struct Entry {
    std::string_view code;
    std::string_view name;
};

// ISO 639 codes to the engine's names. Old codes some systems still report (iw, in, mo, no)
// are listed with their current ones. Serbian, Croatian and Bosnian share one name, the way game
// engines report them. Chinese is not here: it depends on the country or script.
constexpr std::array kLanguages = {
    Entry{"af", "Afrikaans"},   Entry{"am", "Amharic"},     Entry{"ar", "Arabic"},
    Entry{"az", "Azerbaijani"}, Entry{"be", "Belarusian"},  Entry{"bg", "Bulgarian"},
    Entry{"bn", "Bengali"},     Entry{"bs", "SerboCroatian"}, Entry{"ca", "Catalan"},
    Entry{"cs", "Czech"},       Entry{"cy", "Welsh"},       Entry{"da", "Danish"},
    Entry{"de", "German"},      Entry{"el", "Greek"},       Entry{"en", "English"},
    Entry{"eo", "Esperanto"},   Entry{"es", "Spanish"},     Entry{"et", "Estonian"},
    Entry{"eu", "Basque"},      Entry{"fa", "Persian"},     Entry{"fi", "Finnish"},
    Entry{"fil", "Filipino"},   Entry{"fo", "Faroese"},     Entry{"fr", "French"},
    Entry{"ga", "Irish"},       Entry{"gl", "Galician"},    Entry{"gu", "Gujarati"},
    Entry{"ha", "Hausa"},       Entry{"he", "Hebrew"},      Entry{"hi", "Hindi"},
    Entry{"hr", "SerboCroatian"}, Entry{"hu", "Hungarian"}, Entry{"hy", "Armenian"},
    Entry{"id", "Indonesian"},  Entry{"ig", "Igbo"},        Entry{"in", "Indonesian"},
    Entry{"is", "Icelandic"},   Entry{"it", "Italian"},     Entry{"iw", "Hebrew"},
    Entry{"ja", "Japanese"},    Entry{"ka", "Georgian"},    Entry{"kk", "Kazakh"},
    Entry{"km", "Khmer"},       Entry{"kn", "Kannada"},     Entry{"ko", "Korean"},
    Entry{"ku", "Kurdish"},     Entry{"ky", "Kyrgyz"},      Entry{"la", "Latin"},
    Entry{"lb", "Luxembourgish"}, Entry{"lo", "Lao"},       Entry{"lt", "Lithuanian"},
    Entry{"lv", "Latvian"},     Entry{"mk", "Macedonian"},  Entry{"ml", "Malayalam"},
    Entry{"mn", "Mongolian"},   Entry{"mo", "Romanian"},    Entry{"mr", "Marathi"},
    Entry{"ms", "Malay"},       Entry{"mt", "Maltese"},     Entry{"my", "Burmese"},
    Entry{"nb", "Norwegian"},   Entry{"ne", "Nepali"},      Entry{"nl", "Dutch"},
    Entry{"nn", "Norwegian"},   Entry{"no", "Norwegian"},   Entry{"pa", "Punjabi"},
    Entry{"pl", "Polish"},      Entry{"ps", "Pashto"},      Entry{"pt", "Portuguese"},
    Entry{"ro", "Romanian"},    Entry{"ru", "Russian"},     Entry{"si", "Sinhala"},
    Entry{"sk", "Slovak"},      Entry{"sl", "Slovenian"},   Entry{"so", "Somali"},
    Entry{"sq", "Albanian"},    Entry{"sr", "SerboCroatian"}, Entry{"sv", "Swedish"},
    Entry{"sw", "Swahili"},     Entry{"ta", "Tamil"},       Entry{"te", "Telugu"},
    Entry{"tg", "Tajik"},       Entry{"th", "Thai"},        Entry{"tk", "Turkmen"},
    Entry{"tl", "Filipino"},    Entry{"tr", "Turkish"},     Entry{"uk", "Ukrainian"},
    Entry{"ur", "Urdu"},        Entry{"uz", "Uzbek"},       Entry{"vi", "Vietnamese"},
    Entry{"xh", "Xhosa"},       Entry{"yo", "Yoruba"},      Entry{"zu", "Zulu"},
};

// These three names have no row in kLanguages, so canonicalLanguageName has to test them
// separately.
constexpr std::string_view kSimplified = "ChineseSimplified";
constexpr std::string_view kTraditional = "ChineseTraditional";
constexpr std::string_view kUnknown = "Unknown";

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which bytes above 127 can be where char is signed.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// True for an empty string as well, so the callers check the length first.
bool allLetters(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// "pt_BR.UTF-8@euro" -> {"pt", "br"}: lower case, encoding and modifier cut off, split at - or _.
std::vector<std::string> tagParts(std::string_view tag) {
    // Without a dot or an at sign the search gives npos, and substr then keeps the whole tag.
    tag = tag.substr(0, tag.find_first_of(".@"));
    std::vector<std::string> parts;
    std::size_t start = 0;
    // For "zh-Hant" the first pass ends at 2 and stores "zh", the second runs from 3 to 7 and
    // stores "hant", and start becomes 8, past the size of 7, which ends the loop. An empty tag
    // makes one pass and stores nothing.
    while (start <= tag.size()) {
        std::size_t end = tag.find_first_of("-_", start);
        if (end == std::string_view::npos) end = tag.size();
        // Empty pieces are dropped, so "zh--TW" still gives {"zh", "tw"}.
        if (end > start) parts.push_back(lower(tag.substr(start, end - start)));
        start = end + 1;
    }
    return parts;
}

// The script outranks the region: "hans" with "tw" is Simplified. Both arguments must already be
// in lower case. The "mo" here is a region and has nothing to do with the language code "mo" in
// the table.
std::string_view chineseName(const std::string& script, const std::string& region) {
    if (script == "hant") return kTraditional;
    if (script == "hans") return kSimplified;
    if (region == "tw" || region == "hk" || region == "mo") return kTraditional;
    return kSimplified;
}

} // namespace

std::string languageNameForLocale(std::string_view language, std::string_view country) {
    std::vector<std::string> parts = tagParts(language);
    if (parts.empty()) return std::string(kUnknown);
    const std::string code = parts.front();
    // This also turns away the "C" and "POSIX" locales: one is a single letter, the other has
    // five.
    if (code.size() < 2 || code.size() > 3 || !allLetters(code)) return std::string(kUnknown);

    // Subtags after the language: four letters are a script, anything else a region. The
    // separate country, when given, wins over a region inside the tag; some systems put the
    // script there ("zh", "Hant"), so it is sorted the same way.
    std::string script, region;
    // Judges a part by its shape alone, and a later part overwrites an earlier one of the same
    // kind. "zh-Hant-HK" leaves script "hant" and region "hk".
    auto sort = [&](const std::string& part) {
        if (part.size() == 4 && allLetters(part)) script = part;
        else region = part;
    };
    for (std::size_t i = 1; i < parts.size(); ++i) sort(parts[i]);
    // Runs after the tag's own parts so that the country overwrites them: "zh-TW" with "CN" ends
    // with region "cn" and gives Simplified. An empty country has no parts and leaves the tag's
    // region alone.
    for (const std::string& part : tagParts(country)) sort(part);

    // Has to come before the table search, which has no "zh" row and would end in "Unknown".
    if (code == "zh") return std::string(chineseName(script, region));
    for (const Entry& e : kLanguages)
        if (e.code == code) return std::string(e.name);
    return std::string(kUnknown);
}

// "Unknown" counts as a valid name here, so "unknown" comes back as "Unknown", while an unlisted
// name gives an empty string. Where several codes share a name, the first row is enough, as the
// shared spelling is the same in each.
std::string canonicalLanguageName(std::string_view name) {
    const std::string wanted = lower(name);
    auto matches = [&](std::string_view candidate) { return lower(candidate) == wanted; };
    if (wanted.empty()) return {};
    for (std::string_view special : {kSimplified, kTraditional, kUnknown})
        if (matches(special)) return std::string(special);
    for (const Entry& e : kLanguages)
        if (matches(e.name)) return std::string(e.name);
    return {};
}

} // namespace engine
