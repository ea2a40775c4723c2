#include "engine/ui/GlyphRasteriser.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"
#include "engine/ui/GlyphLineBreaker.h"

namespace engine {

namespace {

// The missing-glyph box, in ems: a hollow rectangle standing on the baseline.
constexpr float kBoxAdvance = 0.6f, kBoxLeft = 0.05f, kBoxWidth = 0.5f, kBoxHeight = 0.7f;
// A space when no font has one.
constexpr float kSpaceAdvance = 0.3f;

// Shared by measure and render, because a bitmap rendered with other flags could differ in size
// from the one measured. Rendering is needed even for metrics: it fills in the bitmap's size and
// origin.
constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;

// FT_Error_String returns null when FreeType is built without its error texts, hence the numeric
// fallback.
std::string describe(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text ? std::string(text) : "FreeType error " + std::to_string(error);
}

// Some fonts keep a few Hangul syllables as range markers (Droid Sans Fallback has three):
// a font is asked for Hangul syllables only when it has the whole block's worth of them, so
// that a Korean word never mixes two designs.
bool coversHangul(FT_Face face) {
    // The block holds 11172 syllables, so a step of 97 takes 116 samples. More than 100 must be
    // present, which tolerates up to 15 gaps.
    int found = 0;
    for (FT_ULong c = 0xAC00; c <= 0xD7A3; c += 97) found += FT_Get_Char_Index(face, c) != 0;
    return found > 100;  // of the 116 samples
}

bool isHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

} // namespace

struct GlyphRasteriser::Font {
    std::filesystem::path path;
    FT_Face face = nullptr;     // null while closed (a fallback not needed yet)
    int pixelSize = 0;          // the size last set on the face
    bool hangul = false;
    bool unreadable = false;    // it could not be opened again: it has no code points
    ~Font() { close(); }
    void close() {
        if (face) FT_Done_Face(face);
        face = nullptr;
        pixelSize = 0;
    }
};

namespace {

// Opens a face with its Unicode map selected; null when that fails (error: FreeType's, or 0
// when the file opened but has no Unicode map).
FT_Face openFace(FT_Library library, const std::filesystem::path& path, FT_Error& error) {
    FT_Face face = nullptr;
    error = FT_New_Face(library, path.c_str(), 0, &face);
    if (error) return nullptr;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

} // namespace

FT_Face GlyphRasteriser::faceOf(std::size_t font) const {
    Font& f = *m_fonts[font];
    if (!f.face && !f.unreadable) {
        FT_Error error = 0;
        f.face = openFace(m_library, f.path, error);
        f.unreadable = f.face == nullptr;
    }
    return f.face;
}

bool GlyphRasteriser::isOpen(int font) const {
    return font >= 0 && font < fontCount() && m_fonts[static_cast<std::size_t>(font)]->face != nullptr;
}

// On failure m_library stays null: addFont then refuses every file and the stack stays empty, so
// visible glyphs become boxes.
GlyphRasteriser::GlyphRasteriser() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) m_library = library;
}

GlyphRasteriser::~GlyphRasteriser() {
    // Left to the member's own destruction, the faces would be closed after FT_Done_FreeType had
    // already released them.
    m_fonts.clear();  // faces go before their library
    if (m_library) FT_Done_FreeType(m_library);
}

bool GlyphRasteriser::addFont(const std::filesystem::path& path, Log& log) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        log.warning("FontStack: font file not found: " + path.string());
        return false;
    }
    if (!m_library) {
        log.error("FontStack: FreeType could not be started; cannot open " + path.string());
        return false;
    }
    auto font = std::make_unique<Font>();
    font->path = path;
    FT_Error error = 0;
    font->face = openFace(m_library, path, error);
    if (error) {
        log.warning("FontStack: cannot read font " + path.string() + ": " + describe(error));
        return false;
    }
    if (!font->face || !FT_IS_SCALABLE(font->face) || font->face->units_per_EM == 0) {
        log.warning("FontStack: " + path.string() + " is not a scalable Unicode font; skipped");
        return false;
    }
    font->hangul = coversHangul(font->face);
    // A fallback is closed again until a code point the fonts before it lack asks for it: the
    // large CJK files are then never mapped by a run whose texts do not need them.
    if (!m_fonts.empty()) font->close();
    m_fonts.push_back(std::move(font));
    m_metrics.clear();  // a new font may now own code points that were missing
    return true;
}

int GlyphRasteriser::fontFor(char32_t codePoint) const {
    const bool hangul = isHangulSyllable(codePoint);
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (hangul && !m_fonts[i]->hangul) continue;
        const FT_Face face = faceOf(i);
        if (face && FT_Get_Char_Index(face, codePoint) != 0) return static_cast<int>(i);
    }
    return -1;
}

const GlyphMetrics& GlyphRasteriser::metrics(char32_t codePoint, int pixelSize) {
    // The size takes the low 16 bits and must fit in them: U+0041 at 32 pixels gives 0x410020.
    const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) << 16) | static_cast<std::uint16_t>(pixelSize);
    auto it = m_metrics.find(key);
    if (it == m_metrics.end()) it = m_metrics.emplace(key, measure(codePoint, pixelSize)).first;
    return it->second;
}

// The size is recorded only after FreeType accepts it, so a failed request is tried again next
// time.
bool GlyphRasteriser::setPixelSize(Font& font, int pixelSize) {
    if (font.pixelSize == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(font.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    font.pixelSize = pixelSize;
    return true;
}

GlyphMetrics GlyphRasteriser::measure(char32_t codePoint, int pixelSize) {
    GlyphMetrics m;
    const float px = static_cast<float>(pixelSize);
    // This test comes before the space fallback, so U+200B, which is also a breaking space, gets
    // no advance.
    if (isInvisible(codePoint)) return m;
    if (codePoint == U'\t') codePoint = U' ';

    const int font = fontFor(codePoint);
    if (font >= 0) {
        Font& f = *m_fonts[static_cast<std::size_t>(font)];
        const FT_UInt index = FT_Get_Char_Index(f.face, codePoint);
        if (setPixelSize(f, pixelSize) && FT_Load_Glyph(f.face, index, kLoadFlags) == 0) {
            const FT_GlyphSlot slot = f.face->glyph;
            m.font = font;
            m.index = index;
            // linearHoriAdvance is 16.16 fixed point: 622592 / 65536 is 9.5 pixels.
            m.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
            m.left = slot->bitmap_left;
            m.top = slot->bitmap_top;
            m.width = static_cast<int>(slot->bitmap.width);
            m.height = static_cast<int>(slot->bitmap.rows);
            return m;
        }
        // A glyph the font lists but cannot load is treated like a missing one.
    }
    // A space no font can supply stays blank instead of becoming a box; its width of 0 makes
    // render return an empty bitmap.
    if (isBreakingSpace(codePoint) || codePoint == 0xA0) {
        m.advance = kSpaceAdvance * px;
        return m;
    }
    // At 32 pixels the box is 16 wide and 22 high, starts 2 right of the pen and advances it by
    // 19.2. The minimum of 3 leaves a hole inside a one-pixel outline.
    m.missing = true;
    m.advance = kBoxAdvance * px;
    m.left = static_cast<int>(std::lround(kBoxLeft * px));
    m.width = std::max(3, static_cast<int>(std::lround(kBoxWidth * px)));
    m.height = std::max(3, static_cast<int>(std::lround(kBoxHeight * px)));
    m.top = m.height;
    return m;
}

GlyphBitmap GlyphRasteriser::render(const GlyphMetrics& glyph, int pixelSize) {
    GlyphBitmap out;
    if (glyph.width <= 0 || glyph.height <= 0) return out;
    out.width = glyph.width;
    out.height = glyph.height;
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);

    if (glyph.missing || glyph.font < 0 || glyph.font >= fontCount()) {
        const int stroke = std::max(1, pixelSize / 16);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                if (x < stroke || y < stroke || x >= out.width - stroke || y >= out.height - stroke)
                    out.coverage[static_cast<std::size_t>(y * out.width + x)] = 255;
        return out;
    }

    Font& f = *m_fonts[static_cast<std::size_t>(glyph.font)];
    if (!faceOf(static_cast<std::size_t>(glyph.font)) || !setPixelSize(f, pixelSize) ||
        FT_Load_Glyph(f.face, glyph.index, kLoadFlags) != 0)
        return out;
    const FT_Bitmap& bitmap = f.face->glyph->bitmap;
    // Same font, index, size and flags as when measured, so the size matches; guard anyway.
    const int w = std::min(out.width, static_cast<int>(bitmap.width));
    const int h = std::min(out.height, static_cast<int>(bitmap.rows));
    const int pitch = bitmap.pitch;
    for (int y = 0; y < h; ++y) {
        // A negative pitch means the rows are stored bottom up.
        const unsigned char* row = bitmap.buffer +
            (pitch >= 0 ? y * pitch : (static_cast<int>(bitmap.rows) - 1 - y) * -pitch);
        std::uint8_t* dst = out.coverage.data() + static_cast<std::size_t>(y * out.width);
        for (int x = 0; x < w; ++x) {
            switch (bitmap.pixel_mode) {
            case FT_PIXEL_MODE_GRAY:
                dst[x] = bitmap.num_grays == 256 ? row[x]
                                                 : static_cast<std::uint8_t>(row[x] * 255 / std::max(1, bitmap.num_grays - 1));
                break;
            case FT_PIXEL_MODE_MONO:
                dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                break;
            case FT_PIXEL_MODE_BGRA:
                dst[x] = row[x * 4 + 3];
                break;
            default:
                break;
            }
        }
    }
    return out;
}

float GlyphRasteriser::kerning(const GlyphMetrics& left, const GlyphMetrics& right, float size) const {
    if (left.font < 0 || left.font != right.font || left.missing || right.missing) return 0;
    const FT_Face face = faceOf(static_cast<std::size_t>(left.font));
    if (!face || !FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, left.index, right.index, FT_KERNING_UNSCALED, &delta) != 0) return 0;
    return static_cast<float>(delta.x) * size / static_cast<float>(face->units_per_EM);
}

LineMetrics GlyphRasteriser::lineMetrics() const {
    if (m_fonts.empty()) return {};
    const FT_Face face = m_fonts.front()->face;
    const float em = static_cast<float>(face->units_per_EM);
    LineMetrics m;
    m.ascender = static_cast<float>(face->ascender) / em;
    m.descender = static_cast<float>(-face->descender) / em;
    // FreeType's descender is normally negative, hence the sign change above. A font whose height
    // is less than ascender plus descender gets their sum, so that neighbouring lines don't
    // overlap: 0.95 + 0.25 replaces a height of 1.1 with 1.2.
    m.lineHeight = std::max(static_cast<float>(face->height) / em, m.ascender + m.descender);
    return m;
}

} // namespace engine
