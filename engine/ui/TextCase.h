#pragma once
// Case mapping of UI strings (titles and buttons are shown in capitals in every language).
#include <string>
#include <string_view>

namespace engine {

// Upper-cases UTF-8 text one code point at a time with utf8proc's simple case mapping:
// Latin, Polish, Cyrillic and Greek letters map to their capitals (Greek accents are kept:
// "ί" becomes "Ί"; the final sigma becomes "Σ") and a code point without a capital is kept.
// German "ß" becomes "SS", the usual spelling in capitals, rather than the rare "ẞ". Invalid
// bytes become U+FFFD, exactly as the text layout decodes them.
std::string toUpperUtf8(std::string_view utf8);

} // namespace engine
