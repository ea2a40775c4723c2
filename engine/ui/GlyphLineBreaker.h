#pragma once
// Line breaking of decoded text: explicit '\n', wrapping at spaces and between ideographs and
// kana (which have no spaces; a katakana word stays whole, and Korean, written with spaces,
// breaks only there), after the hyphen of a compound word, and a word longer than the line
// broken between characters. Works on advances only, so it needs no font.
#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

// One line: code points [begin, end); width runs to the end of its last non-space glyph.
// splitsWord: the line ends inside a word too long for the width (no break opportunity).
struct LineSpan {
    std::size_t begin = 0, end = 0;
    float width = 0;
    bool splitsWord = false;
};

// Splits text into lines. advance[i] is code point i's pen advance and kern[i] the kerning
// between code points i-1 and i (not applied at a line's start). Without wrap only '\n' breaks.
// Empty text has no line; spaces where a line wraps belong to no line.
// balance: a paragraph that wraps is broken as if the width were the narrowest one that still
// gives it as many lines (and splits no more words), so its lines come out of even length and a
// last line of one short word moves up a word from the line before when it can.
std::vector<LineSpan> breakLines(std::u32string_view text, const std::vector<float>& advance,
                                 const std::vector<float>& kern, float maxWidth, bool wrap, bool balance = false);

// Whitespace that separates words and may end a line (not the no-break space).
bool isBreakingSpace(char32_t c);
// Controls and format characters: no glyph and no advance.
bool isInvisible(char32_t c);
// Ideographs, kana, Hangul and their punctuation: a line may break between two of them.
bool isCjk(char32_t c);

} // namespace engine
