// FontStack's factories and the UTF-8 decoder; the stack itself is FreeTypeFontStack.
#include <cstdint>

#include "engine/ui/FontStackFreeType.h"
#include "engine/ui/FontStackSearch.h"
#include "engine/ui/TextLayout.h"

namespace engine {

std::shared_ptr<FontStack> FontStack::load(const std::vector<std::filesystem::path>& paths, Log& log) {
    return std::make_shared<FreeTypeFontStack>(paths, log, FreeTypeFontStack::kDefaultAtlasSize,
                                               FreeTypeFontStack::kLargestAtlasSize);
}

std::shared_ptr<FontStack> FontStack::loadDefault(Log& log) {
    return load(findDefaultFonts(log), log);
}

std::u32string decodeUtf8(std::string_view utf8) {
    constexpr char32_t replacement = 0xFFFD;
    std::u32string out;
    out.reserve(utf8.size());
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(utf8[i]); };
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::uint8_t lead = byte(i);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte, which rules out overlong forms,
        // surrogates and code points above U+10FFFF.
        int length = 0;
        std::uint8_t lo = 0x80, hi = 0xBF;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) { length = 2; cp = lead & 0x1F; }
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3; cp = lead & 0x0F;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4; cp = lead & 0x07;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        }
        if (length == 0) {  // a stray continuation byte or a byte that never starts a sequence
            out.push_back(replacement);
            ++i;
            continue;
        }
        // One replacement for the longest valid start of a sequence, then resume at the byte
        // that broke it (the usual practice, so a lost byte never swallows the next character).
        std::size_t j = i + 1;
        for (int k = 1; k < length; ++k, ++j) {
            if (j >= utf8.size()) break;
            const std::uint8_t b = byte(j);
            if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) break;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (j - i == static_cast<std::size_t>(length)) out.push_back(cp);
        else out.push_back(replacement);
        i = j;
    }
    return out;
}

} // namespace engine
