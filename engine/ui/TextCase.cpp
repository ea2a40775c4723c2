/*
 * Upper-cases UTF-8 by decoding it to code points, mapping each one and encoding it again.
 */
#include "engine/ui/TextCase.h"

#include <utf8proc.h>

#include "engine/ui/TextLayout.h"

namespace engine {

std::string toUpperUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    utf8proc_uint8_t buffer[4];
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp == U'\u00DF') {  // utf8proc would give the capital sharp s
            out += "SS";
            continue;
        }
        const auto upper = utf8proc_toupper(static_cast<utf8proc_int32_t>(cp));
        // Returns the bytes written, at most 4; the buffer gets no terminator, so the append needs
        // this length.
        const auto n = utf8proc_encode_char(upper, buffer);
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return out;
}

} // namespace engine
