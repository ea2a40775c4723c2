#pragma once
// Text shaping for the UI: a font stack rasterised with FreeType into a glyph atlas, and the
// layout of UTF-8 text in a box (alignment, wrapping, shrink-to-fit).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace engine {

class Log;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 48;            // pixel size of the font (em height) at canvas scale 1
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = true;           // break lines at spaces (and between CJK characters) to fit the width
    bool balance = true;        // wrapped lines of even length, no lone word on the last (see breakLines)
    bool shrinkToFit = false;   // lower the size (down to minSize) until the text fits the box
    float minSize = 10;
    float lineSpacing = 1.0f;
};

// One glyph placed in the box: its rectangle relative to the box's top-left, in box pixels,
// and its rectangle in the atlas (uv, origin top-left).
struct PlacedGlyph {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    float usedSize = 0;         // font size after shrink-to-fit
    glm::vec2 extent{0, 0};     // size of the laid-out block
    int lines = 0;
    int missingGlyphs = 0;      // code points no font of the stack has (drawn as a box)
    bool fits = true;
    bool splitsWord = false;    // a word too wide for the box was broken between its letters
};

// A stack of fonts: each code point is taken from the first font that has it.
class FontStack {
public:
    // Loads the fonts that exist among the paths; logs one line per missing file. With no font
    // at all the stack still works: it draws every glyph as a hollow box, so text stays visible.
    static std::shared_ptr<FontStack> load(const std::vector<std::filesystem::path>& paths, Log& log);
    // The game's default stack: DejaVu Sans Bold, then Droid Sans Fallback (CJK, kana, Hangul),
    // searched in the system font folders.
    static std::shared_ptr<FontStack> loadDefault(Log& log);
    virtual ~FontStack() = default;

    virtual TextLayoutResult layout(std::string_view utf8, glm::vec2 box, const TextStyle& style) = 0;
    // The atlas the placed glyphs refer to (alpha is coverage); it grows as glyphs are added.
    virtual const std::shared_ptr<Image>& atlas() const = 0;
    virtual int fontCount() const = 0;
    virtual bool hasGlyph(char32_t codePoint) const = 0;
    // Short of memory: the atlas goes back to its first size, empty (texts lay themselves out
    // again as they are next drawn); returns the bytes let go.
    virtual std::size_t trimMemory() { return 0; }
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

} // namespace engine
