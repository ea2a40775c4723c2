/*
 * Turns a page address's query into run options plus a list of warnings. The parser cuts the text
 * at each '&', splits a pair at its first '=', decodes both halves and matches the key. A value
 * that cannot be read adds a warning and leaves its option unchanged, so parsing carries on to the
 * end.
 */
#include "app/web/WebQuery.h"

#include <charconv>
#include <cstdint>

namespace app {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding, '+' as a space; a broken escape is kept as it is.
std::string decode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            // Two hex digits make one byte: "%2B" gives 2 * 16 + 11 = 43, a '+' that is not turned
            // into a space.
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// "1", "true", "yes", "on" or nothing ("?control") turn a flag on; "0", "false", "no", "off" off.
bool flag(const std::string& key, const std::string& value, bool& out, std::vector<std::string>& warnings) {
    // The match is case-sensitive, so "True" ends in the warning below.
    if (value.empty() || value == "1" || value == "true" || value == "yes" || value == "on") return out = true;
    if (value == "0" || value == "false" || value == "no" || value == "off") {
        out = false;
        return true;
    }
    warnings.push_back(key + "=" + value + " is not 1 or 0; left as it was");
    return false;
}

} // namespace

WebQuery parseWebQuery(std::string_view query, const std::string& dataFolder) {
    WebQuery q;
    q.options.dataDir = dataFolder;
    q.options.gles = true;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        // Decoding comes after the splitting, so an escaped "%26" or "%3D" stays part of the text
        // instead of acting as a separator.
        const std::string key = decode(pair.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1));
        if (key == "control") {
            flag(key, value, q.options.control, q.warnings);
        } else if (key == "autopilot") {
            flag(key, value, q.options.autopilot, q.warnings);
        } else if (key == "lang") {
            q.options.language = value;
        } else if (key == "seed") {
            std::uint32_t seed = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // The whole value must be digits: "7x" stops early at 'x', "-1" fails for an unsigned
            // type, and 4294967296 is out of range.
            if (ec != std::errc() || end != value.data() + value.size() || value.empty())
                q.warnings.push_back("seed=" + value + " is not a number from 0 to 4294967295; a random seed is used");
            else
                q.options.seed = seed;
        }
    }
    return q;
}

} // namespace app
