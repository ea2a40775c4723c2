#pragma once
// The fonts of a stack, opened with FreeType: which font has a code point, glyph metrics at a
// pixel size and coverage bitmaps. A code point no font has is the missing-glyph box, which is
// also what every glyph is when no font could be opened.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;  // FreeType's library and face handles, declared here so callers need no FreeType
struct FT_FaceRec_;

namespace engine {

class Log;

// A glyph at one pixel size.
struct GlyphMetrics {
    int font = -1;              // index in the stack; -1 for the box and for blank stand-ins
    unsigned index = 0;         // glyph index in that font
    bool missing = false;       // no font has the code point: drawn as the box
    float advance = 0;          // pen advance in pixels (unhinted, so it scales linearly)
    int left = 0, top = 0;      // bitmap origin: right of the pen, above the baseline
    int width = 0, height = 0;  // bitmap size; 0 for blank glyphs such as spaces
};

// A coverage bitmap, one byte per pixel, rows top to bottom.
struct GlyphBitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
};

// Vertical metrics in ems: the baseline sits `ascender` below a line's top and the text reaches
// `descender` below the baseline; lines are `lineHeight` apart.
struct LineMetrics {
    float ascender = 0.8f, descender = 0.2f, lineHeight = 1.2f;
};

class GlyphRasteriser {
public:
    GlyphRasteriser();
    ~GlyphRasteriser();
    GlyphRasteriser(const GlyphRasteriser&) = delete;
    GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

    // Opens a font and appends it to the stack; false, with one log line, when the file is
    // missing, unreadable or not a scalable font. A font after the first is closed again until
    // fontFor needs it.
    bool addFont(const std::filesystem::path& path, Log& log);
    int fontCount() const { return static_cast<int>(m_fonts.size()); }
    // The first font that has the code point; -1 when none does. Hangul syllables are taken only
    // from a font that has the whole block, so that a Korean word never mixes two designs.
    // Fonts after the first are opened on the first look that reaches them.
    int fontFor(char32_t codePoint) const;
    // Whether the font's file is open now (the first always is, once added).
    bool isOpen(int font) const;

    // Metrics of a code point rendered at pixelSize; cached, the reference stays valid until
    // the next addFont.
    const GlyphMetrics& metrics(char32_t codePoint, int pixelSize);
    // The bitmap described by metrics taken at the same pixel size (the box when missing).
    GlyphBitmap render(const GlyphMetrics& glyph, int pixelSize);
    // Kerning between two neighbours of the same font, in pixels at `size`; 0 otherwise.
    float kerning(const GlyphMetrics& left, const GlyphMetrics& right, float size) const;
    // Of the first font, or of the box when there is none.
    LineMetrics lineMetrics() const;

private:
    struct Font;
    // The font's face, opened first if it is closed; null when it can no longer be read.
    FT_FaceRec_* faceOf(std::size_t font) const;
    bool setPixelSize(Font& font, int pixelSize);
    GlyphMetrics measure(char32_t codePoint, int pixelSize);

    FT_LibraryRec_* m_library = nullptr;
    std::vector<std::unique_ptr<Font>> m_fonts;  // faces opened on demand: mutable through const
    std::unordered_map<std::uint64_t, GlyphMetrics> m_metrics;
};

} // namespace engine
