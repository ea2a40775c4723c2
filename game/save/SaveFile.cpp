/*
 * Turns the progress into the text of a save file and back. serialiseSave() builds the JSON
 * payload first, because the header line carries its check sum. parseSave() goes the other way
 * from the cheapest test to the deepest: the magic word, the header, the version, the check sum,
 * UTF-8, the JSON shape and then the values. The first failure ends it with a reason, and the save
 * is handed out only at the very end.
 */
#include "game/save/SaveFile.h"

#include <cstdio>
#include <span>

#include <nlohmann/json.hpp>

#include "engine/core/Utf8.h"
#include "game/replay/ReplayFile.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game {

namespace {

using Json = nlohmann::ordered_json;
constexpr std::string_view kMagic = "QUORVANE-SAVE ";

std::uint32_t checkSum(std::string_view text) {
    return replayCheckSum(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace

std::string serialiseSave(const SaveContents& save) {
    Json prefs = Json::object();
    for (const auto& [key, value] : save.prefs) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            prefs[key] = *i;
        else
            prefs[key] = std::get<std::string>(value);
    }
    // The history's own text is parsed so that it is nested as an object and not as one quoted
    // string; parseSave() requires an object there.
    const Json body{{"prefs", std::move(prefs)}, {"history", Json::parse(save.history.text())}};
    // Invalid UTF-8 in a value is replaced, where the default handler would throw. The final line
    // break belongs to the payload and so to the check sum.
    const std::string payload = body.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
    char header[64];
    std::snprintf(header, sizeof header, "QUORVANE-SAVE %d %08x\n", SaveContents::kVersion, checkSum(payload));
    return header + payload;
}

SaveParse parseSave(std::string_view bytes) {
    SaveParse out;
    using Refusal = SaveParse::Refusal;
    auto fail = [&](std::string why, Refusal refusal = Refusal::Damaged) {
        out.error = std::move(why);
        out.refusal = refusal;
        return out;
    };
    if (!bytes.starts_with(kMagic)) return fail("it is not a saved game of Quorvane", Refusal::NotASave);
    const std::size_t eol = bytes.find('\n');
    if (eol == std::string_view::npos) return fail("the file is cut short");
    const std::string header(bytes.substr(kMagic.size(), eol - kMagic.size()));
    int version = 0;
    unsigned stored = 0;
    char extra = 0;
    // The third field must stay unread: "1 0000abcd" gives 2 and passes, while a ninth digit or a
    // trailing carriage return lands in extra, gives 3 and is refused.
    if (std::sscanf(header.c_str(), "%d %8x%c", &version, &stored, &extra) != 2 || version < 1)
        return fail("its first line is damaged");
    // Tested before the check sum and the contents, so a newer file is named as such whatever its
    // payload looks like.
    if (version > SaveContents::kVersion)
        return fail("it was made by a newer version of the game (save format " + std::to_string(version) +
                    "; this one reads up to " + std::to_string(SaveContents::kVersion) + ")",
                    Refusal::Newer);
    const std::string_view payload = bytes.substr(eol + 1);
    if (checkSum(payload) != stored) return fail("it is damaged (its check sum does not match)");
    if (engine::firstInvalidUtf8(payload) != std::string_view::npos) return fail("it is damaged (not UTF-8 text)");
    const Json body = Json::parse(payload, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("prefs") || !body["prefs"].is_object() ||
        !body.contains("history") || !body["history"].is_object())
        return fail("it is damaged (its contents cannot be read)");
    SaveContents save;
    // One value that is neither an integer nor text, such as 1.5, true or null, refuses the whole
    // file.
    for (const auto& [key, value] : body["prefs"].items()) {
        if (value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX)
            save.prefs[key] = static_cast<std::int32_t>(value.get<std::int64_t>());
        else if (value.is_string())
            save.prefs[key] = value.get<std::string>();
        else
            return fail("it is damaged (the value of \"" + key + "\" cannot be read)");
    }
    HistoryParse history = RoundHistory::parse(body["history"].dump());
    // The kind is told from the wording of the error, so "newer version" must stay in the message
    // of RoundHistory::parse().
    if (!history.history)
        return fail("its round history cannot be read: " + history.error,
                    history.error.find("newer version") != std::string::npos ? Refusal::Newer : Refusal::Damaged);
    if (history.dropped > 0) return fail("it is damaged (" + std::to_string(history.dropped) + " rounds of its history cannot be read)");
    save.history = std::move(*history.history);
    out.save = std::move(save);
    return out;
}

} // namespace game
