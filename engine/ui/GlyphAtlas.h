#pragma once
// The glyph atlas: one coverage image (white, one byte of alpha a pixel) with glyph bitmaps packed on
// shelves. It starts small and doubles when full, up to its largest size; a cell keeps its
// pixels when it grows, but uvs are relative to the size, so they are worked out again after a
// growth (size() tells). Only a full atlas at its largest is cleared.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace engine {

// A cell of the atlas in pixels.
struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class GlyphAtlas {
public:
    // An atlas of width x height pixels (each at least 1) that may grow to maxSide on each side
    // (no growth when maxSide is not larger).
    GlyphAtlas(int width, int height, int maxSide = 0);

    // Copies a coverage bitmap (one byte per pixel, rows `pitch` bytes apart) into a free cell
    // with one transparent pixel of margin on every side, so that filtering never bleeds in a
    // neighbour. Returns the cell, margin included; empty when the atlas has no room for it.
    std::optional<AtlasRect> insert(int width, int height, const std::uint8_t* coverage, int pitch);
    // Forgets every glyph and wipes the pixels.
    void clear();
    // Doubles both sides (not beyond the largest size), keeping every cell where it is; false
    // when it is as large as it may get.
    bool grow();
    // Back to the size it was made with, empty (a new generation); false when it never grew.
    bool shrink();
    glm::ivec2 size() const { return {m_image->width, m_image->height}; }
    // Counts the clears: cells handed out in an earlier generation are stale.
    std::uint64_t generation() const { return m_generation; }
    // Bumps the image's version when the pixels changed since the previous call.
    void publish();

    // The cell's uv rectangle (origin top-left).
    glm::vec2 uvMin(const AtlasRect& r) const;
    glm::vec2 uvMax(const AtlasRect& r) const;
    const std::shared_ptr<Image>& image() const { return m_image; }

private:
    struct Shelf { int y, height, used; };
    std::shared_ptr<Image> m_image;
    std::vector<Shelf> m_shelves;
    int m_nextShelfY = 0;
    int m_maxSide = 0;
    glm::ivec2 m_firstSize{1, 1};
    std::uint64_t m_generation = 0;
    bool m_dirty = false;
};

} // namespace engine
