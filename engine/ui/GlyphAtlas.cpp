#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {
constexpr int kMargin = 1;
} // namespace

// A coverage image: white with the glyphs' coverage as alpha, so that filtering at glyph edges
// never darkens the colour.
GlyphAtlas::GlyphAtlas(int width, int height, int maxSide)
    : m_image(std::make_shared<Image>(Image::coverage(std::max(1, width), std::max(1, height)))), m_maxSide(maxSide),
      m_firstSize(m_image->width, m_image->height) {
    m_dirty = true;
}

std::optional<AtlasRect> GlyphAtlas::insert(int width, int height, const std::uint8_t* coverage, int pitch) {
    if (width <= 0 || height <= 0 || !coverage) return std::nullopt;
    const int cellW = width + 2 * kMargin, cellH = height + 2 * kMargin;
    if (cellW > m_image->width || cellH > m_image->height) return std::nullopt;

    // Best fit: the lowest shelf that is tall enough and has room; else a new shelf below.
    Shelf* shelf = nullptr;
    for (auto& s : m_shelves)
        if (s.height >= cellH && m_image->width - s.used >= cellW && (!shelf || s.height < shelf->height)) shelf = &s;
    // A shelf much taller than the glyph wastes its height: open a fitting one while there is room.
    if (shelf && shelf->height > cellH + cellH / 2 && m_nextShelfY + cellH <= m_image->height) shelf = nullptr;
    if (!shelf) {
        if (m_nextShelfY + cellH > m_image->height) return std::nullopt;
        m_shelves.push_back({m_nextShelfY, cellH, 0});
        m_nextShelfY += cellH;
        shelf = &m_shelves.back();
    }

    const AtlasRect cell{shelf->used, shelf->y, cellW, cellH};
    shelf->used += cellW;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* src = coverage + static_cast<std::ptrdiff_t>(row) * pitch;
        std::uint8_t* dst = m_image->rgba.data() +
            static_cast<std::size_t>(cell.y + kMargin + row) * static_cast<std::size_t>(m_image->width) +
            static_cast<std::size_t>(cell.x + kMargin);
        std::copy_n(src, width, dst);
    }
    m_dirty = true;
    return cell;
}

void GlyphAtlas::clear() {
    m_shelves.clear();
    m_nextShelfY = 0;
    std::fill(m_image->rgba.begin(), m_image->rgba.end(), std::uint8_t{0});
    ++m_generation;
    m_dirty = true;
}

bool GlyphAtlas::grow() {
    const int w = std::min(m_image->width * 2, m_maxSide), h = std::min(m_image->height * 2, m_maxSide);
    if (w <= m_image->width && h <= m_image->height) return false;
    const int width = std::max(w, m_image->width), height = std::max(h, m_image->height);
    std::vector<std::uint8_t> bigger(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const std::size_t row = static_cast<std::size_t>(m_image->width);
    for (int y = 0; y < m_image->height; ++y)
        std::copy_n(m_image->rgba.data() + static_cast<std::size_t>(y) * row, row,
                    bigger.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    // The same image object, so that everything holding it sees the new pixels.
    m_image->width = width;
    m_image->height = height;
    m_image->rgba = std::move(bigger);
    m_dirty = true;
    return true;
}

bool GlyphAtlas::shrink() {
    if (size() == m_firstSize) return false;
    // The same image object, as for a growth; its pixels go (the vector's memory too).
    m_image->width = m_firstSize.x;
    m_image->height = m_firstSize.y;
    std::vector<std::uint8_t>(static_cast<std::size_t>(m_firstSize.x) * static_cast<std::size_t>(m_firstSize.y), 0)
        .swap(m_image->rgba);
    m_shelves.clear();
    m_nextShelfY = 0;
    ++m_generation;
    m_dirty = true;
    return true;
}

void GlyphAtlas::publish() {
    if (!m_dirty) return;
    ++m_image->version;
    m_dirty = false;
}

glm::vec2 GlyphAtlas::uvMin(const AtlasRect& r) const {
    return {static_cast<float>(r.x) / static_cast<float>(m_image->width),
            static_cast<float>(r.y) / static_cast<float>(m_image->height)};
}

glm::vec2 GlyphAtlas::uvMax(const AtlasRect& r) const {
    return {static_cast<float>(r.x + r.width) / static_cast<float>(m_image->width),
            static_cast<float>(r.y + r.height) / static_cast<float>(m_image->height)};
}

} // namespace engine
