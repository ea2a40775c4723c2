#pragma once
// The FontStack behind FontStack::load: FreeType fonts, glyphs rasterised at a few size buckets
// into one fixed-size atlas and scaled to the text's size, and the layout of text in a box.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/GlyphLineBreaker.h"
#include "engine/ui/GlyphRasteriser.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class FreeTypeFontStack final : public FontStack {
public:
    // By default the atlas starts at this size and doubles when full, up to kLargestAtlasSize
    // (a single-byte script needs only a corner of it; Hangul and Chinese texts fill more).
    static constexpr int kDefaultAtlasSize = 1024;
    static constexpr int kLargestAtlasSize = 4096;

    // Opens the fonts that exist among the paths, logging each one that does not and, once,
    // a stack left without any font. The log must outlive the stack: layout reports bad styles
    // and a full atlas there (once each).
    // An atlas of atlasSize grows to largestAtlasSize (no growth when that is not larger).
    FreeTypeFontStack(const std::vector<std::filesystem::path>& fonts, Log& log, int atlasSize = kDefaultAtlasSize,
                      int largestAtlasSize = 0);

    TextLayoutResult layout(std::string_view utf8, glm::vec2 box, const TextStyle& style) override;
    const std::shared_ptr<Image>& atlas() const override { return m_atlas.image(); }
    int fontCount() const override { return m_raster.fontCount(); }
    bool hasGlyph(char32_t codePoint) const override { return m_raster.fontFor(codePoint) >= 0; }
    std::size_t trimMemory() override;

    // The pixel size glyphs of a text of this size are rasterised at: the smallest bucket at
    // least as large, or the largest; quads are scaled from it.
    static int bucketFor(float size);
    // Clears of the atlas since the start: placed glyphs of an older layout are stale.
    std::uint64_t atlasGeneration() const { return m_atlas.generation(); }

private:
    // The text measured at one size and broken into lines.
    struct Arrangement {
        float size = 0;
        int bucket = 0;
        std::vector<float> advance, kern;
        std::vector<LineSpan> lines;
        glm::vec2 extent{0, 0};
        bool fits = true;
        bool splitsWord = false;  // a line had to break inside a word
    };
    Arrangement arrange(const std::u32string& text, glm::vec2 box, float size, const TextStyle& style);
    TextLayoutResult place(const std::u32string& text, const Arrangement& a, glm::vec2 box, const TextStyle& style);
    // The glyph's cell in the atlas, rasterised on first use; empty when the atlas is full.
    // mayClear: a full atlas may be cleared to make room.
    std::optional<AtlasRect> cell(const GlyphMetrics& glyph, int bucket, bool mayClear);

    Log& m_log;
    GlyphRasteriser m_raster;
    GlyphAtlas m_atlas;
    std::unordered_map<std::uint64_t, AtlasRect> m_cells;
    std::uint64_t m_cellsGeneration = 0;
    bool m_warnedStyle = false;
    bool m_warnedFull = false;
};

} // namespace engine
