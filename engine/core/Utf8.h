#pragma once
// UTF-8 checks for text that comes from outside: files, the command line, the control channel.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The offset of the first byte that does not start a well-formed UTF-8 sequence (overlong forms,
// surrogates and code points above U+10FFFF are not well-formed); npos when the text is valid.
std::size_t firstInvalidUtf8(std::string_view text);
inline bool isValidUtf8(std::string_view text) { return firstInvalidUtf8(text) == std::string_view::npos; }

// The text with every ill-formed byte replaced by `replacement` (by default U+FFFD).
std::string replaceInvalidUtf8(std::string_view text, std::string_view replacement = "\xEF\xBF\xBD");

} // namespace engine
