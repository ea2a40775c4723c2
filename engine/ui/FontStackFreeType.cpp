/*
 * Turns UTF-8 text into placed glyph quads with atlas coordinates. layout repairs the style, has
 * arrange measure and break the text at one or more sizes, and hands the chosen arrangement to
 * place. place walks the lines with a pen, then asks cell for each drawn glyph, which rasterises
 * it on first use and remembers its atlas rectangle until the atlas generation changes. Glyph
 * metrics and bitmaps are in bucket pixels, so both arrange and place scale them by size / bucket.
 */
#include "engine/ui/FontStackFreeType.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Must stay ascending: bucketFor takes the first entry that is large enough and falls back to the
// last one as the largest.
constexpr int kBuckets[] = {24, 48, 96, 192};
constexpr float kFitSlack = 0.01f;      // rounding must not make a fitting text overflow
constexpr float kSizePrecision = 0.05f; // shrink-to-fit stops when the size is known this well

float alignFactor(HAlign a) { return a == HAlign::Left ? 0.0f : a == HAlign::Center ? 0.5f : 1.0f; }
float alignFactor(VAlign a) { return a == VAlign::Top ? 0.0f : a == VAlign::Middle ? 0.5f : 1.0f; }

// Where a block of `used` length starts in `available`; an unbounded box aligns at its start.
float alignedOffset(float available, float used, float factor) {
    // An infinite box gives infinity * 0 = NaN for start alignment and infinity for the others;
    // both end up as offset 0. Text larger than the box gets a negative offset when centred: (100
    // - 140) * 0.5 = -20.
    const float offset = (available - used) * factor;
    return std::isfinite(offset) ? offset : 0.0f;
}

// Packs font, glyph index and bucket into separate bit ranges. The bucket has the low 16 bits, so
// bucket sizes must stay below 65536. The + 1 maps a font of -1 to 0, which would otherwise
// sign-extend.
std::uint64_t cellKey(const GlyphMetrics& g, int bucket) {
    return (static_cast<std::uint64_t>(g.font + 1) << 48) | (static_cast<std::uint64_t>(g.index) << 16) |
           static_cast<std::uint64_t>(bucket);
}

} // namespace

FreeTypeFontStack::FreeTypeFontStack(const std::vector<std::filesystem::path>& fonts, Log& log, int atlasSize,
                                     int largestAtlasSize)
    : m_log(log), m_atlas(atlasSize, atlasSize, largestAtlasSize) {
    for (const auto& path : fonts) m_raster.addFont(path, log);
    if (m_raster.fontCount() == 0) log.warning("FontStack: no font could be loaded; text is drawn as boxes");
}

// Size 30 uses bucket 48 and is drawn at 0.625 scale; size 300 exceeds every bucket, so it uses
// 192 and is enlarged about 1.56 times.
int FreeTypeFontStack::bucketFor(float size) {
    for (int bucket : kBuckets)
        if (size <= static_cast<float>(bucket)) return bucket;
    return kBuckets[std::size(kBuckets) - 1];
}

TextLayoutResult FreeTypeFontStack::layout(std::string_view utf8, glm::vec2 box, const TextStyle& style) {
    const std::u32string text = decodeUtf8(utf8);

    // Out-of-range styles and boxes are repaired so that text stays visible.
    TextStyle s = style;
    bool repaired = false;
    if (!std::isfinite(s.size) || s.size <= 0) { s.size = TextStyle{}.size; repaired = true; }
    // A bad minSize counts as a repair only with shrinkToFit, since nothing else depends on it.
    if (!std::isfinite(s.minSize) || s.minSize <= 0) { s.minSize = std::min(1.0f, s.size); repaired |= s.shrinkToFit; }
    s.minSize = std::min(s.minSize, s.size);
    if (!std::isfinite(s.lineSpacing) || s.lineSpacing < 0) { s.lineSpacing = 1; repaired = true; }
    if (repaired && !m_warnedStyle) {
        m_warnedStyle = true;
        m_log.warning("FontStack: text style out of range (size " + std::to_string(style.size) + ", minSize " +
                      std::to_string(style.minSize) + ", lineSpacing " + std::to_string(style.lineSpacing) +
                      "); using defaults for the bad values");
    }
    if (!(box.x >= 0)) box.x = 0;  // also catches NaN
    if (!(box.y >= 0)) box.y = 0;

    Arrangement a = arrange(text, box, s.size, s);
    // The search also runs when the text fits but a word is split at full size.
    if (s.shrinkToFit && s.minSize < s.size && !(a.fits && !a.splitsWord)) {
        // A smaller size is better than a word broken in two, when some size keeps words whole.
        Arrangement low = arrange(text, box, s.minSize, s);
        const bool wholeWords = low.fits && !low.splitsWord;
        // Whole words are demanded only if the smallest size achieves them; otherwise fitting is
        // enough.
        const auto good = [wholeWords](const Arrangement& x) { return x.fits && (!wholeWords || !x.splitsWord); };
        // If the full size fits and even the smallest size cannot keep words whole, shrinking
        // gains nothing and the full size stays. If nothing fits, the smallest size is used and
        // overflows.
        if (!a.fits || wholeWords) {
            if (good(low)) {
                // Fitting is monotonic in the size up to wrapping steps: bisect for the largest.
                float lo = s.minSize, hi = s.size;
                // lo is always a good size with its arrangement in low, and hi always a failing
                // one. From 20 to 40 the gap halves to about 0.039 in 9 steps; the cap of 24
                // bounds the work for huge ranges.
                for (int i = 0; i < 24 && hi - lo > kSizePrecision; ++i) {
                    const float mid = 0.5f * (lo + hi);
                    Arrangement m = arrange(text, box, mid, s);
                    if (good(m)) { lo = mid; low = std::move(m); }
                    else hi = mid;
                }
            }
            a = std::move(low);
        }
    }
    return place(text, a, box, s);
}

FreeTypeFontStack::Arrangement FreeTypeFontStack::arrange(const std::u32string& text, glm::vec2 box, float size,
                                                          const TextStyle& style) {
    Arrangement a;
    a.size = size;
    a.bucket = bucketFor(size);
    const float scale = size / static_cast<float>(a.bucket);
    a.advance.assign(text.size(), 0.0f);
    a.kern.assign(text.size(), 0.0f);
    const GlyphMetrics* previous = nullptr;  // references into the metrics cache stay valid
    for (std::size_t i = 0; i < text.size(); ++i) {
        const GlyphMetrics& m = m_raster.metrics(text[i], a.bucket);
        a.advance[i] = m.advance * scale;
        // Kerning is requested at the text size itself, so unlike the advance it is not multiplied
        // by scale.
        if (previous) a.kern[i] = m_raster.kerning(*previous, m, size);
        previous = &m;
    }
    a.lines = breakLines(text, a.advance, a.kern, box.x, style.wrap, style.balance);
    for (const auto& line : a.lines) a.splitsWord = a.splitsWord || line.splitsWord;

    const LineMetrics lm = m_raster.lineMetrics();
    for (const auto& line : a.lines) a.extent.x = std::max(a.extent.x, line.width);
    // The line spacing applies between lines only, so a single line is just ascender plus
    // descender high. Text without lines keeps a zero extent.
    if (!a.lines.empty())
        a.extent.y = static_cast<float>(a.lines.size() - 1) * lm.lineHeight * size * style.lineSpacing +
                     (lm.ascender + lm.descender) * size;
    a.fits = a.extent.x <= box.x + kFitSlack && a.extent.y <= box.y + kFitSlack;
    return a;
}

TextLayoutResult FreeTypeFontStack::place(const std::u32string& text, const Arrangement& a, glm::vec2 box,
                                          const TextStyle& style) {
    TextLayoutResult r;
    r.usedSize = a.size;
    r.extent = a.extent;
    r.lines = static_cast<int>(a.lines.size());
    r.fits = a.fits;
    r.splitsWord = a.splitsWord;

    const float scale = a.size / static_cast<float>(a.bucket);
    const LineMetrics lm = m_raster.lineMetrics();
    const float lineAdvance = lm.lineHeight * a.size * style.lineSpacing;
    const float top = alignedOffset(box.y, a.extent.y, alignFactor(style.vAlign));

    std::vector<const GlyphMetrics*> drawn;  // the glyph of each placed quad, for its atlas cell
    for (std::size_t l = 0; l < a.lines.size(); ++l) {
        const LineSpan& line = a.lines[l];
        const float baseline = top + lm.ascender * a.size + static_cast<float>(l) * lineAdvance;
        float pen = alignedOffset(box.x, line.width, alignFactor(style.hAlign));
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const GlyphMetrics& m = m_raster.metrics(text[i], a.bucket);
            // kern[i] belongs to the pair i - 1 and i; at the start of a line that neighbour is on
            // the line above, so it is skipped.
            if (i > line.begin) pen += a.kern[i];
            // Glyphs without a bitmap, such as spaces, move the pen but get no quad. glyphs and
            // drawn grow together, so index k means the same glyph in both below.
            if (m.width > 0 && m.height > 0) {
                // The atlas cell has a pixel of margin around the bitmap; the quad covers it too.
                PlacedGlyph g;
                g.min = {pen + static_cast<float>(m.left - 1) * scale, baseline - static_cast<float>(m.top + 1) * scale};
                g.max = g.min + glm::vec2(static_cast<float>(m.width + 2), static_cast<float>(m.height + 2)) * scale;
                r.glyphs.push_back(g);
                drawn.push_back(&m);
            }
            pen += a.advance[i];
        }
    }
    for (char32_t c : text) r.missingGlyphs += m_raster.metrics(c, a.bucket).missing ? 1 : 0;

    // A full atlas is cleared mid-way at most once per layout; the cells taken before that are
    // stale, so they are fetched again.
    // A growth mid-way changes the uvs of the cells before it: they are worked out again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const std::uint64_t generation = m_atlas.generation();
        const glm::ivec2 size = m_atlas.size();
        bool stale = false;
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            // Only the first pass may clear the atlas. A text with more glyphs than the atlas
            // holds would otherwise keep evicting its own cells; in later passes, glyphs without
            // room get zero uvs.
            const auto c = cell(*drawn[k], a.bucket, attempt == 0);
            if (m_atlas.generation() != generation || m_atlas.size() != size) { stale = true; break; }
            r.glyphs[k].uvMin = c ? m_atlas.uvMin(*c) : glm::vec2(0);
            r.glyphs[k].uvMax = c ? m_atlas.uvMax(*c) : glm::vec2(0);
        }
        if (!stale) break;
    }
    m_atlas.publish();
    return r;
}

std::optional<AtlasRect> FreeTypeFontStack::cell(const GlyphMetrics& glyph, int bucket, bool mayClear) {
    // The remembered rectangles are valid for one atlas generation only.
    if (m_cellsGeneration != m_atlas.generation()) {
        m_cells.clear();
        m_cellsGeneration = m_atlas.generation();
    }
    const std::uint64_t key = cellKey(glyph, bucket);
    if (auto it = m_cells.find(key); it != m_cells.end()) return it->second;

    const GlyphBitmap bitmap = m_raster.render(glyph, bucket);
    // Growing is tried before clearing because it keeps the cells already handed out.
    auto rect = m_atlas.insert(bitmap.width, bitmap.height, bitmap.coverage.data(), bitmap.width);
    while (!rect && m_atlas.grow()) rect = m_atlas.insert(bitmap.width, bitmap.height, bitmap.coverage.data(), bitmap.width);
    // With no cells remembered, clearing would free nothing for this glyph.
    if (!rect && mayClear && !m_cells.empty()) {
        if (!m_warnedFull) {
            m_warnedFull = true;
            m_log.warning("FontStack: glyph atlas full; it is cleared and refilled (texts laid out before are stale)");
        }
        m_atlas.clear();
        m_cells.clear();
        m_cellsGeneration = m_atlas.generation();
        rect = m_atlas.insert(bitmap.width, bitmap.height, bitmap.coverage.data(), bitmap.width);
    }
    // A failure is not remembered, so the next request rasterises and tries again.
    if (rect) m_cells.emplace(key, *rect);
    return rect;
}

// Returns how much the image's pixel buffer shrank, or 0 when the atlas could not shrink. The
// remembered cells are dropped, so later layouts rasterise their glyphs anew.
std::size_t FreeTypeFontStack::trimMemory() {
    const std::size_t before = m_atlas.image()->rgba.size();
    if (!m_atlas.shrink()) return 0;
    m_cells.clear();
    m_cellsGeneration = m_atlas.generation();
    m_atlas.publish();
    return before - m_atlas.image()->rgba.size();
}

} // namespace engine
