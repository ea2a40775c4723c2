/*
 * Checks the path from bytes to drawn text: UTF-8 decoding, line breaking, placing glyphs in a
 * box, and the atlas their pixels come from, together with the search for font files. Decoding and
 * breaking run on tables of cases without any font. The layout tests share a fixture that loads
 * the default stack, and skip when the system font they need is absent. A layout gives each glyph
 * a quad and a uv rectangle, and the helpers read the atlas through those uvs, so they must run
 * before a later layout changes the atlas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/ui/FontStackFreeType.h"
#include "engine/ui/FontStackSearch.h"
#include "engine/ui/GlyphLineBreaker.h"
#include "engine/ui/GlyphRasteriser.h"
#include "engine/ui/TextLayout.h"

namespace fs = std::filesystem;
using engine::FontStack;
using engine::HAlign;
using engine::TextLayoutResult;
using engine::TextStyle;
using engine::VAlign;

namespace {

// Fixed install paths. Tests that open these files check for them first and skip when they are
// absent, so a machine without the fonts gives skipped tests, not failed ones.
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const fs::path kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// The error_code overload makes a missing or unreadable path count as false instead of throwing,
// which would fail a test that ought to skip.
bool fileExists(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool logMentions(const engine::Log& log, const std::string& needle) {
    return std::any_of(log.lines().begin(), log.lines().end(),
                       [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

// Counts lines, not occurrences within a line. The tests use it to prove that a message was logged
// exactly once over several calls, which a plain "is it there" check could not show.
int linesMentioning(const engine::Log& log, const std::string& needle) {
    return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                          [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

// Coverage in the atlas inside a glyph's uv rectangle.
struct Coverage {
    int maxAlpha = 0;
    // Starts true and is cleared by the first texel that is not pure white, so a rectangle without
    // texels reports white with a maxAlpha of 0.
    bool rgbWhite = true;
};
Coverage coverageOf(const engine::Image& atlas, const engine::PlacedGlyph& g) {
    Coverage c;
    // The uvs are fractions of the atlas size. Rounding the start down and the end up takes in
    // each texel the rectangle touches: at width 192, a uv range of 0.1 to 0.2 is 19.2 to 38.4, so
    // columns 19 to 38 are read.
    const int x0 = static_cast<int>(std::floor(g.uvMin.x * static_cast<float>(atlas.width)));
    const int y0 = static_cast<int>(std::floor(g.uvMin.y * static_cast<float>(atlas.height)));
    const int x1 = static_cast<int>(std::ceil(g.uvMax.x * static_cast<float>(atlas.width)));
    const int y1 = static_cast<int>(std::ceil(g.uvMax.y * static_cast<float>(atlas.height)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::u8vec4 p = atlas.pixel(x, y);
            c.maxAlpha = std::max<int>(c.maxAlpha, p.a);
            c.rgbWhite = c.rgbWhite && p.r == 255 && p.g == 255 && p.b == 255;
        }
    return c;
}

// Alpha at a point of a glyph's cell, given as fractions of the cell.
int alphaAt(const engine::Image& atlas, const engine::PlacedGlyph& g, float fx, float fy) {
    const float u = g.uvMin.x + (g.uvMax.x - g.uvMin.x) * fx;
    const float v = g.uvMin.y + (g.uvMax.y - g.uvMin.y) * fy;
    // Truncation picks the texel that holds the point. The clamp is for a fraction of 1 in a cell
    // at the atlas edge, where u * width equals width, one past the last column.
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(atlas.width)), 0, atlas.width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(atlas.height)), 0, atlas.height - 1);
    return atlas.pixel(x, y).a;
}

// Sets only size and alignment. The rest keeps TextStyle's defaults, and several tests below count
// on wrapping being on among them.
TextStyle style(float size, HAlign h = HAlign::Left, VAlign v = VAlign::Top) {
    TextStyle s;
    s.size = size;
    s.hAlign = h;
    s.vAlign = v;
    return s;
}

// ---------------------------------------------------------------------------------------------
// UTF-8 decoding

struct DecodeRow {
    const char* name;
    // Built from a plain literal this stops at the first NUL, which is why the EmbeddedNul row
    // passes a length of 3.
    std::string bytes;
    std::u32string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeRow. It makes failures print the case's name instead of the raw content of the struct.
void PrintTo(const DecodeRow& row, std::ostream* os) { *os << row.name; }

class DecodeUtf8 : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(DecodeUtf8, DecodesOrReplaces) {
    EXPECT_EQ(engine::decodeUtf8(GetParam().bytes), GetParam().expected);
}

// One U+FFFD stands for the longest prefix that could still have become a character. E8 BF is a
// good start cut short, so it gives one; in ED A0 80 the second byte already rules the sequence
// out, so each of the three bytes gives its own. Decoding resumes at the offending byte, which
// keeps the A after a truncated sequence. Some literals are split because a hex escape would
// otherwise swallow the letter after it.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeUtf8,
    ::testing::Values(
        DecodeRow{"AllLengths", "A\xC5\xBC\xE8\xBF\x9B\xF0\x9F\x98\x80", U"A\u017C\u8FDB\U0001F600"},
        DecodeRow{"StrayContinuation", "a\x80" "b", U"a\uFFFD" "b"},
        DecodeRow{"InvalidLead", "\xFF\xFE", U"\uFFFD\uFFFD"},
        DecodeRow{"Overlong", "\xC0\xAF\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        DecodeRow{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        DecodeRow{"AboveMax", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        DecodeRow{"TruncatedThenAscii", "\xE8\xBF" "A", U"\uFFFD" "A"},
        DecodeRow{"TruncatedAtEnd", "ok\xF0\x9F\x98", U"ok\uFFFD"},
        DecodeRow{"EmbeddedNul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)}),
    [](const ::testing::TestParamInfo<DecodeRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Line breaking on fixed advances (no font): every code point is 10 px wide.

struct BreakRow {
    const char* name;
    std::u32string text;
    float width;
    bool wrap;
    // The expected text of each line, without the spaces or newline at which it was broken.
    std::vector<std::u32string> lines;
};

void PrintTo(const BreakRow& row, std::ostream* os) { *os << row.name; }

class BreakLines : public ::testing::TestWithParam<BreakRow> {};

TEST_P(BreakLines, SplitsWhereExpected) {
    const BreakRow& row = GetParam();
    // Both arrays are parallel to the text, one entry per code point. Zero kerning keeps the
    // arithmetic plain: a line's width is ten times its characters.
    const std::vector<float> advance(row.text.size(), 10.0f), kern(row.text.size(), 0.0f);
    const auto spans = engine::breakLines(row.text, advance, kern, row.width, row.wrap);
    std::vector<std::u32string> lines;
    for (const auto& s : spans) {
        lines.push_back(row.text.substr(s.begin, s.end - s.begin));
        // Trailing spaces never count in the width.
        std::u32string inked = lines.back();
        while (!inked.empty() && engine::isBreakingSpace(inked.back())) inked.pop_back();
        EXPECT_FLOAT_EQ(s.width, 10.0f * static_cast<float>(inked.size())) << "line " << lines.size();
    }
    EXPECT_EQ(lines, row.lines);
}

// For "please rate this game" at 180, sixteen characters (160) fit on the first line and leave
// "game" alone with 40; the balanced break gives 110 and 90. In "one two three four five" moving
// "three" down would make lines of 70 and 150, less even than 130 and 90, so that break stays.
TEST(BreakLinesBalanced, EvenLinesWithTheSameCount) {
    // Balanced breaking keeps the greedy count of lines and evens them out; what cannot get
    // better (one line, a split word, no better break) stays as the greedy breaking has it.
    struct Case { const char* name; std::u32string text; float width; std::vector<std::u32string> lines; };
    const Case cases[] = {
        {"LoneLastWordMovesUp", U"please rate this game", 180, {U"please rate", U"this game"}},
        {"OneLineStays", U"please rate", 180, {U"please rate"}},
        {"NoBetterBreak", U"one two three four five", 150, {U"one two three", U"four five"}},
        {"SplitWordStaysGreedy", U"ab cdefghij", 40, {U"ab", U"cdef", U"ghij"}},
        {"EachParagraphAlone", U"please rate this game\nok", 180, {U"please rate", U"this game", U"ok"}},
        {"Kana", U"\u30B2\u30FC\u30E0\u3092\u8A55\u4FA1\u3057\u3066\u304F\u3060\u3055\u3044", 100,
         {U"\u30B2\u30FC\u30E0\u3092\u8A55\u4FA1", U"\u3057\u3066\u304F\u3060\u3055\u3044"}},
    };
    for (const Case& c : cases) {
        const std::vector<float> advance(c.text.size(), 10.0f), kern(c.text.size(), 0.0f);
        const auto greedy = engine::breakLines(c.text, advance, kern, c.width, true);
        // The same call with one more flag, so the two results differ only by the balancing. The
        // greedy one supplies the line count that balancing must not exceed.
        const auto spans = engine::breakLines(c.text, advance, kern, c.width, true, true);
        std::vector<std::u32string> lines;
        for (const auto& s : spans) lines.push_back(c.text.substr(s.begin, s.end - s.begin));
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(spans.size(), greedy.size()) << c.name;
        for (const auto& s : spans) EXPECT_LE(s.width, c.width) << c.name;
    }
}

// The flag belongs to the line that ends in the middle of a word. "ab" ends at a space and "ghij"
// at the word's end, so only "cdef" carries it. Shrink-to-fit results report the same condition
// for a whole layout.
TEST(BreakLinesWords, OnlyALineCutInsideAWordSaysSo) {
    const std::u32string text = U"ab cdefghij";
    const std::vector<float> advance(text.size(), 10.0f), kern(text.size(), 0.0f);
    const auto spans = engine::breakLines(text, advance, kern, 40, true);  // "ab", "cdef", "ghij"
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_FALSE(spans[0].splitsWord);
    EXPECT_TRUE(spans[1].splitsWord);
    EXPECT_FALSE(spans[2].splitsWord);
}

// A line may be exactly as wide as the limit: "a b" is 30 and fits 30. A line takes at least one
// character even at width 0, so breaking always moves forward. Where characters must stay together
// the break moves back: in the bracket case three characters would fit, but the first line stops
// at two because the opening bracket may not end it, and the second at two because the closing
// bracket may not start the third. Newlines break even with wrapping off, and an empty line
// between two of them is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakLines,
    ::testing::Values(
        BreakRow{"Empty", U"", 100, true, {}},
        BreakRow{"FitsOnOneLine", U"hello world", 200, true, {U"hello world"}},
        BreakRow{"WrapsAtSpace", U"hello world", 60, true, {U"hello", U"world"}},
        BreakRow{"ExactWidthFits", U"a b", 30, true, {U"a b"}},
        BreakRow{"RunOfSpacesDropped", U"hello    world", 60, true, {U"hello", U"world"}},
        BreakRow{"LeadingSpacesKept", U"  ab", 100, true, {U"  ab"}},
        BreakRow{"LongWordByCharacters", U"abcdefgh", 35, true, {U"abc", U"def", U"gh"}},
        BreakRow{"LongWordAfterShort", U"ab cdefghij", 40, true, {U"ab", U"cdef", U"ghij"}},
        BreakRow{"ZeroWidthOneEach", U"ab", 0, true, {U"a", U"b"}},
        BreakRow{"NewlinesAlways", U"one\n\ntwo", 1000, false, {U"one", U"", U"two"}},
        BreakRow{"NoWrapIgnoresWidth", U"hello world", 10, false, {U"hello world"}},
        BreakRow{"CjkWithoutSpaces", U"进行游戏进行", 25, true, {U"进行", U"游戏", U"进行"}},
        BreakRow{"KanaWithoutSpaces", U"プレイする", 30, true, {U"プレイ", U"する"}},
        // Korean breaks at its spaces; a Hangul word too long for the line is cut like any other.
        BreakRow{"HangulAtSpaces", U"음악과 사운드", 50, true, {U"음악과", U"사운드"}},
        BreakRow{"HangulWordTooLong", U"재생재생", 30, true, {U"재생재", U"생"}},
        BreakRow{"HangulAfterLatin", U"facebook에 게시", 100, true, {U"facebook에", U"게시"}},
        // A katakana word stays whole: the break comes before it.
        BreakRow{"KatakanaWordWhole", U"音楽とサウンド", 50, true, {U"音楽と", U"サウンド"}},
        // A compound breaks after its hyphen; a minus sign stays with its number.
        BreakRow{"AfterHyphen", U"Gratis-Geschenk", 90, true, {U"Gratis-", U"Geschenk"}},
        BreakRow{"MinusStays", U"ab -12345", 60, true, {U"ab", U"-12345"}},
        // A full stop never starts a line: the line breaks one ideograph earlier.
        BreakRow{"ClosingPunctuationStays", U"进行游戏。", 40, true, {U"进行游", U"戏。"}},
        // An opening bracket never ends a line, a closing one never starts one.
        BreakRow{"BracketsStayWithTheirText", U"进行「游戏」", 30, true, {U"进行", U"「游", U"戏」"}},
        BreakRow{"IdeographicSpace", U"进行\u3000游戏", 30, true, {U"进行", U"游戏"}}),
    [](const ::testing::TestParamInfo<BreakRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The default stack on the system fonts.

class SystemFonts : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test here meets a null
        // stack.
        if (!fileExists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
        log.setEchoToStderr(false);
        stack = FontStack::loadDefault(log);
        ASSERT_GE(stack->fontCount(), 1);
    }
    // Declared before the stack, and so destroyed after it: the stack writes to this log during
    // layouts too, not just while loading.
    engine::Log log;
    std::shared_ptr<FontStack> stack;
};

struct ScriptRow {
    const char* name;
    std::string text;
    // Spaces advance the pen but produce no glyph, so "PLAY AGAIN" counts 9.
    int glyphs;  // visible characters
};

void PrintTo(const ScriptRow& row, std::ostream* os) { *os << row.name; }

class Scripts : public SystemFonts, public ::testing::WithParamInterface<ScriptRow> {};

TEST_P(Scripts, EveryCharacterHasAGlyph) {
    const ScriptRow& row = GetParam();
    // Hangul needs a font of its own that DejaVu's presence does not imply, so this one row skips
    // on its own when neither weight is found.
    if (std::string(row.name) == "Hangul" && !engine::findFontFile("NanumGothicBold.ttf", engine::fontSearchFolders()) &&
        !engine::findFontFile("NanumGothic.ttf", engine::fontSearchFolders()))
        GTEST_SKIP() << "no Hangul font installed (fonts-nanum)";
    const auto r = stack->layout(row.text, {2000, 200}, style(48));
    // Holds for the Replacement row too: its bad byte decodes to U+FFFD, which a loaded font must
    // draw itself rather than leave to the missing-glyph box.
    EXPECT_EQ(r.missingGlyphs, 0);
    ASSERT_EQ(static_cast<int>(r.glyphs.size()), row.glyphs);
    for (const auto& g : r.glyphs) {
        EXPECT_GT(g.max.x, g.min.x);
        EXPECT_GT(g.max.y, g.min.y);
        // At least one texel must be more than half covered. A glyph with a proper quad but a
        // blank cell would pass the size checks above and fail here.
        EXPECT_GT(coverageOf(*stack->atlas(), g).maxAlpha, 128) << "glyph at x " << g.min.x;
    }
    for (char32_t c : engine::decodeUtf8(row.text))
        if (c != U' ') {
            EXPECT_TRUE(stack->hasGlyph(c)) << std::hex << static_cast<unsigned>(c);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, Scripts,
    ::testing::Values(ScriptRow{"Latin", "PLAY AGAIN", 9}, ScriptRow{"Polish", "ZAŻÓŁĆ", 6},
                      ScriptRow{"Cyrillic", "ИГРАЙ", 5}, ScriptRow{"Chinese", "进行游戏", 4},
                      ScriptRow{"Kana", "プレイする", 5}, ScriptRow{"Hangul", "재생", 2},
                      ScriptRow{"Replacement", "a\xFF" "b", 3}),
    [](const ::testing::TestParamInfo<ScriptRow>& info) { return std::string(info.param.name); });

TEST_F(SystemFonts, PrivateUseCodePointIsAHollowBox) {
    EXPECT_FALSE(stack->hasGlyph(U'\U000F0000'));
    // The four escaped bytes are the UTF-8 form of U+F0000, the code point asked about above. The
    // B is a separate literal so that it does not join the last escape.
    const auto r = stack->layout("A\xF3\xB0\x80\x80" "B", {1000, 200}, style(48));
    EXPECT_EQ(r.missingGlyphs, 1);
    ASSERT_EQ(r.glyphs.size(), 3u);
    const auto& box = r.glyphs[1];
    const engine::Image& atlas = *stack->atlas();
    EXPECT_EQ(alphaAt(atlas, box, 0.5f, 0.5f), 0) << "the box is hollow";
    // Just inside the cell's margin: the box's outline.
    const float w = (box.uvMax.x - box.uvMin.x) * static_cast<float>(atlas.width);
    // Dividing by the cell's width in texels turns 1.5 texels into a fraction. That lands in the
    // middle of the second column, past the one-texel margin and on the outline.
    EXPECT_EQ(alphaAt(atlas, box, 1.5f / w, 0.5f), 255);
    EXPECT_GT(box.min.x, r.glyphs[0].min.x);
    EXPECT_LT(box.max.x, r.glyphs[2].max.x);
}

TEST_F(SystemFonts, KerningPullsPairsTogether) {
    const float a = stack->layout("A", {1000, 200}, style(48)).extent.x;
    const float v = stack->layout("V", {1000, 200}, style(48)).extent.x;
    const float av = stack->layout("AV", {1000, 200}, style(48)).extent.x;
    // The whole pixel of slack makes sure that kerning is seen, not a rounding difference. The
    // lower bound below catches a pair pulled so far together that one letter hides in the other.
    EXPECT_LT(av, a + v - 1.0f);
    EXPECT_GT(av, std::max(a, v));
}

TEST_F(SystemFonts, ExtentScalesWithSizeAcrossBuckets) {
    // 20 and 40 are rendered at different sizes; advances stay proportional all the same.
    const auto small = stack->layout("QUORVANE", {4000, 400}, style(20));
    const auto large = stack->layout("QUORVANE", {4000, 400}, style(40));
    // Extents come from advances, which scale exactly, hence the tight tolerance. The quad width
    // checked last comes from a rendered bitmap with its margin, so it is only roughly double.
    EXPECT_NEAR(large.extent.x, 2 * small.extent.x, 0.01f);
    EXPECT_NEAR(large.extent.y, 2 * small.extent.y, 0.01f);
    EXPECT_NEAR(large.glyphs[3].max.x - large.glyphs[3].min.x, 2 * (small.glyphs[3].max.x - small.glyphs[3].min.x), 4.0f);
}

TEST_F(SystemFonts, LongSentenceWrapsWithinTheWidth) {
    const std::string sentence = "Touch the loose cars to add them to your chain and keep away from the walls";
    const float width = 300;
    const auto r = stack->layout(sentence, {width, 1000}, style(32, HAlign::Center));
    EXPECT_GE(r.lines, 4);
    EXPECT_LE(r.extent.x, width);
    EXPECT_TRUE(r.fits);
    // Each character other than a space still has its quad after wrapping: breaking drops nothing
    // visible.
    EXPECT_EQ(r.glyphs.size(), static_cast<std::size_t>(std::count_if(sentence.begin(), sentence.end(),
                                                                      [](char c) { return c != ' '; })));
    for (const auto& g : r.glyphs) {
        // The quads include a pixel of margin and the ink may overhang the pen by a little.
        EXPECT_GE(g.min.x, -3.0f);
        EXPECT_LE(g.max.x, width + 3.0f);
    }
    // Lines stack downwards, one line height apart.
    std::vector<float> tops;
    for (const auto& g : r.glyphs) tops.push_back(g.max.y);
    std::sort(tops.begin(), tops.end());
    // Compares the lower edges of the highest and lowest quads. With n lines there are n - 1 steps
    // between them, each more than the size of 32: four lines must span over 96.
    EXPECT_GT(tops.back() - tops.front(), 32.0f * static_cast<float>(r.lines - 1));
}

TEST_F(SystemFonts, ChineseWrapsBetweenIdeographs) {
    const auto one = stack->layout("进", {1000, 1000}, style(48));
    // Measured from a single ideograph, so the test holds for whichever font serves Chinese. A
    // width of 2.5 cells then takes two per line, and eight characters make four lines.
    const float cell = one.extent.x;
    const auto r = stack->layout("进行游戏进行游戏", {cell * 2.5f, 1000}, style(48));
    EXPECT_EQ(r.lines, 4);
    EXPECT_LE(r.extent.x, cell * 2.5f);
    EXPECT_EQ(r.glyphs.size(), 8u);
}

TEST_F(SystemFonts, ShrinkToFitFindsTheLargestSizeThatFits) {
    TextStyle s = style(96);
    // Without wrapping the only way to fit is a smaller size, so the result shows the size search
    // alone.
    s.wrap = false;
    s.shrinkToFit = true;
    s.minSize = 10;
    const glm::vec2 box{300, 80};
    const auto r = stack->layout("PLAY AGAIN NOW", box, s);
    EXPECT_TRUE(r.fits);
    EXPECT_LT(r.usedSize, 96);
    EXPECT_GE(r.usedSize, 10);
    EXPECT_LE(r.extent.x, box.x);
    EXPECT_LE(r.extent.y, box.y);
    // A little larger would not fit: the search did not stop early.
    TextStyle larger = s;
    // Shrinking has to be off here, or the layout would reduce the larger size again and report
    // that it fits. The half unit is how far below the true limit the search may stop.
    larger.shrinkToFit = false;
    larger.size = r.usedSize + 0.5f;
    EXPECT_FALSE(stack->layout("PLAY AGAIN NOW", box, larger).fits);
}

TEST_F(SystemFonts, ShrinkToFitWithWrappingUsesSeveralLines) {
    TextStyle s = style(96);
    s.shrinkToFit = true;
    const glm::vec2 box{260, 200};
    const auto r = stack->layout("Keep away from the walls", box, s);
    EXPECT_TRUE(r.fits);
    // With wrapping on, each size tried is broken into lines afresh, so the search may settle on a
    // larger size over two lines rather than a small one on a single line.
    EXPECT_GE(r.lines, 2);
    EXPECT_LT(r.usedSize, 96);
    EXPECT_LE(r.extent.x, box.x);
    EXPECT_LE(r.extent.y, box.y);
}

// Whole words come before size: the search first looks for a size at which no word is cut, and
// accepts a cut only when even minSize offers none. The glyph counts follow from the words: 11
// letters, then 8, and no glyph for the space.
TEST_F(SystemFonts, ShrinkToFitShrinksALongWordRatherThanBreakIt) {
    TextStyle s = style(36);
    s.shrinkToFit = true;
    s.minSize = 14;
    const glm::vec2 box{180, 56};
    // At 36 the first word needs a line and a half: two lines fit only by cutting it.
    const auto r = stack->layout("KOSTENLOSES GESCHENK", box, s);
    EXPECT_TRUE(r.fits);
    EXPECT_FALSE(r.splitsWord);
    EXPECT_LT(r.usedSize, 36);
    ASSERT_EQ(r.glyphs.size(), 19u);
    // Each word whole on its line: the first eleven glyphs on one line, the rest on the next.
    for (int i = 1; i < 11; ++i) EXPECT_FLOAT_EQ(r.glyphs[i].max.y, r.glyphs[0].max.y) << i;
    // Glyph 11 is the first letter of the second word. Its top must lie below the first line's
    // bottom, with one pixel allowed for the margins of the two quads.
    EXPECT_GT(r.glyphs[11].min.y, r.glyphs[0].max.y - 1);
    // A word that is too wide even at the smallest size is cut, at the largest size that fits.
    const auto cut = stack->layout("KOSTENLOSESGESCHENK", {100, 120}, s);
    EXPECT_TRUE(cut.fits);
    EXPECT_TRUE(cut.splitsWord);
    EXPECT_GE(cut.lines, 2);
    // Once cutting is allowed the search starts again from the large end. Staying at the minimum
    // of 14 would fit as well, but would be smaller than it needs to be.
    EXPECT_GT(cut.usedSize, 14);
}

TEST_F(SystemFonts, ShrinkToFitKeepsTheSizeWhenTextFits) {
    TextStyle s = style(40);
    s.shrinkToFit = true;
    const auto r = stack->layout("OK", {400, 100}, s);
    EXPECT_TRUE(r.fits);
    // The style's size is an upper limit: text that leaves room in its box is not enlarged to fill
    // it.
    EXPECT_FLOAT_EQ(r.usedSize, 40);
}

TEST_F(SystemFonts, ShrinkToFitReportsWhenEvenTheMinimumDoesNotFit) {
    TextStyle s = style(48);
    s.shrinkToFit = true;
    s.minSize = 12;
    const auto r = stack->layout("THIS WILL NEVER FIT", {20, 8}, s);
    // When nothing fits, the layout is the one at minSize with fits false. The caller has to look
    // at that flag, since glyphs are returned either way.
    EXPECT_FALSE(r.fits);
    EXPECT_FLOAT_EQ(r.usedSize, 12);
    EXPECT_FALSE(r.glyphs.empty()) << "overflowing text is still drawn";
}

TEST_F(SystemFonts, TextWithoutShrinkReportsOverflow) {
    const auto r = stack->layout("WIDE WIDE WIDE", {100, 30}, style(48));
    EXPECT_FALSE(r.fits);
    EXPECT_FLOAT_EQ(r.usedSize, 48);
}

TEST_F(SystemFonts, EmptyTextHasNoLines) {
    const auto r = stack->layout("", {100, 100}, style(48));
    EXPECT_TRUE(r.glyphs.empty());
    EXPECT_EQ(r.lines, 0);
    EXPECT_EQ(r.extent, glm::vec2(0));
    // Nothing to draw counts as fitting, with a zero extent rather than the height of one empty
    // line.
    EXPECT_TRUE(r.fits);
}

// Alignment moves the block by exactly the free space (times 0, 1/2 or 1).
TEST_F(SystemFonts, AlignmentPlacesTheBlockInTheBox) {
    const glm::vec2 box{400, 200};
    const auto at = [&](HAlign h, VAlign v) { return stack->layout("AB", box, style(48, h, v)); };
    const auto topLeft = at(HAlign::Left, VAlign::Top);
    // The room left around the text. Were the extent 70 by 60, free would be 330 by 140: centring
    // shifts by 165 and bottom alignment by 140. Both parts must be above zero, or each row below
    // would expect no shift and prove nothing.
    const glm::vec2 free = box - topLeft.extent;
    ASSERT_GT(free.x, 0);
    ASSERT_GT(free.y, 0);
    // The quad's margin can reach slightly left of the pen, and a letter's side bearing can push
    // it right, so the first glyph is only near the corner. The rows below compare against this
    // position, which cancels the offset.
    EXPECT_GE(topLeft.glyphs[0].min.x, -2.0f);
    EXPECT_LE(topLeft.glyphs[0].min.x, 6.0f);
    EXPECT_GE(topLeft.glyphs[0].min.y, -2.0f);

    struct Row { HAlign h; VAlign v; glm::vec2 shift; };
    const Row rows[] = {
        {HAlign::Center, VAlign::Top, {free.x / 2, 0}},     {HAlign::Right, VAlign::Top, {free.x, 0}},
        {HAlign::Left, VAlign::Middle, {0, free.y / 2}},    {HAlign::Left, VAlign::Bottom, {0, free.y}},
        {HAlign::Right, VAlign::Bottom, {free.x, free.y}},  {HAlign::Center, VAlign::Middle, free / 2.0f},
    };
    for (const auto& row : rows) {
        const auto r = at(row.h, row.v);
        ASSERT_EQ(r.glyphs.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            // Glyphs are compared one by one, so a shift that also changed the spacing between
            // them would show.
            EXPECT_NEAR(r.glyphs[i].min.x, topLeft.glyphs[i].min.x + row.shift.x, 0.01f) << int(row.h) << int(row.v);
            EXPECT_NEAR(r.glyphs[i].min.y, topLeft.glyphs[i].min.y + row.shift.y, 0.01f) << int(row.h) << int(row.v);
        }
    }
    // Right-aligned ink ends near the box's right edge.
    EXPECT_NEAR(at(HAlign::Right, VAlign::Top).glyphs[1].max.x, box.x, 6.0f);
}

TEST_F(SystemFonts, EachLineIsAlignedOnItsOwn) {
    const auto r = stack->layout("I\nWIDE LINE", {600, 300}, style(48, HAlign::Center, VAlign::Middle));
    ASSERT_EQ(r.lines, 2);
    const auto& single = r.glyphs.front();
    // The first glyph is the lone "I", centred at 600 / 2 = 300. If the block were centred as a
    // whole, the "I" would sit at the left edge of the wide line instead.
    EXPECT_NEAR((single.min.x + single.max.x) / 2, 300.0f, 3.0f);
}

TEST_F(SystemFonts, AtlasHoldsCoverageAndVersionsItsChanges) {
    const auto& atlas = stack->atlas();
    ASSERT_TRUE(atlas);
    // One byte a pixel: the coverage, which reads as white with that alpha.
    EXPECT_EQ(atlas->channels, 1);
    EXPECT_TRUE(atlas->consistent());
    const auto first = stack->layout("Q", {200, 200}, style(48));
    ASSERT_EQ(first.glyphs.size(), 1u);
    const Coverage c = coverageOf(*atlas, first.glyphs[0]);
    EXPECT_EQ(c.maxAlpha, 255);
    EXPECT_TRUE(c.rgbWhite);
    EXPECT_GT(first.glyphs[0].uvMax.x, first.glyphs[0].uvMin.x);
    EXPECT_GT(first.glyphs[0].uvMax.y, first.glyphs[0].uvMin.y);

    // The atlas image is changed in place, so its version is how a holder learns of new pixels. It
    // is copied here before the repeat: "Q" is already in the atlas and must leave it alone, while
    // "R" needs a new cell and must raise it.
    const auto version = atlas->version;
    const auto again = stack->layout("Q", {200, 200}, style(48));
    EXPECT_EQ(atlas->version, version) << "no new pixels, no upload";
    EXPECT_EQ(again.glyphs[0].uvMin, first.glyphs[0].uvMin);
    stack->layout("R", {200, 200}, style(48));
    EXPECT_GT(atlas->version, version);
}

TEST_F(SystemFonts, BadStylesAreRepairedAndLoggedOnce) {
    TextStyle s = style(std::numeric_limits<float>::quiet_NaN());
    s.lineSpacing = -3;
    // The box is bad as well, NaN wide and negative high, yet both glyphs must still come out at a
    // usable size. The second layout has a good box and the same bad style, so the count of one
    // shows that the message is not repeated.
    const auto r = stack->layout("OK", {std::numeric_limits<float>::quiet_NaN(), -5}, s);
    EXPECT_EQ(r.glyphs.size(), 2u);
    EXPECT_GT(r.usedSize, 0);
    stack->layout("OK", {100, 100}, s);
    EXPECT_EQ(linesMentioning(log, "text style out of range"), 1);
}

TEST(FontStackLoading, MissingAndCorruptFontsAreLoggedAndSkipped) {
    if (!fileExists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    const fs::path corrupt = fs::temp_directory_path() / "quorvane_corrupt_font.ttf";
    { std::ofstream(corrupt) << "this is not a font"; }
    engine::Log log;
    log.setEchoToStderr(false);
    // The two bad files come first, so loading has to carry on past each failure to reach the good
    // one. Both failures are logged under their path.
    const auto stack = FontStack::load({"/nonexistent/Missing.ttf", corrupt, kDejaVu}, log);
    fs::remove(corrupt);
    EXPECT_EQ(stack->fontCount(), 1);
    EXPECT_TRUE(logMentions(log, "/nonexistent/Missing.ttf"));
    EXPECT_TRUE(logMentions(log, corrupt.string()));
    const auto r = stack->layout("PLAY", {1000, 100}, style(48));
    EXPECT_EQ(r.missingGlyphs, 0);
    EXPECT_EQ(r.glyphs.size(), 4u);
}

TEST(FontStackLoading, WithoutFontsTextIsDrawnAsBoxes) {
    engine::Log log;
    log.setEchoToStderr(false);
    const auto stack = FontStack::load({}, log);
    EXPECT_EQ(stack->fontCount(), 0);
    EXPECT_FALSE(stack->hasGlyph(U'A'));

    const auto r = stack->layout("HI THERE", {1000, 200}, style(40));
    // Seven letters and no box for the space: a missing font does not turn spaces into visible
    // glyphs.
    EXPECT_EQ(r.missingGlyphs, 7);
    ASSERT_EQ(r.glyphs.size(), 7u);
    EXPECT_EQ(r.lines, 1);
    for (const auto& g : r.glyphs) {
        EXPECT_EQ(alphaAt(*stack->atlas(), g, 0.5f, 0.5f), 0);
        EXPECT_EQ(coverageOf(*stack->atlas(), g).maxAlpha, 255);
    }
    // The boxes still wrap and align like text.
    const auto narrow = stack->layout("HI THERE", {120, 200}, style(40));
    EXPECT_EQ(narrow.lines, 2);
    EXPECT_LE(narrow.extent.x, 120);
    // One message covers the load and both layouts, though every letter of them lacked a font.
    EXPECT_EQ(linesMentioning(log, "no font"), 1);
}

TEST(FontStackLoading, HangulComesFromOneFontOnly) {
    const auto nanum = engine::findFontFile("NanumGothicBold.ttf", engine::fontSearchFolders());
    if (!fileExists(kDroid) || !nanum) GTEST_SKIP() << "needs Droid Sans Fallback and Nanum Gothic";
    engine::Log log;
    log.setEchoToStderr(false);
    // A font's index is the order in which it was added: 0 is Droid, 1 is Nanum. The ideograph
    // shows that the earlier font normally wins, and Hangul is the exception that goes past it.
    engine::GlyphRasteriser raster;
    ASSERT_TRUE(raster.addFont(kDroid, log));
    ASSERT_TRUE(raster.addFont(*nanum, log));
    // The fallback font holds U+AC00 as a range marker only; the whole word must come from Nanum.
    EXPECT_EQ(raster.fontFor(U'\uAC00'), 1);
    EXPECT_EQ(raster.fontFor(U'\uC7AC'), 1);
    EXPECT_EQ(raster.fontFor(U'\u8FDB'), 0);
}

// A fallback font's file is open only from the first code point the fonts before it lack: the
// large CJK files stay unmapped while every text is Latin. One whose file is gone by then has no
// code points, and the text falls back to the box.
TEST(FontStackLoading, AFallbackIsOpenedByTheFirstCodePointThatNeedsIt) {
    if (!fileExists(kDejaVu) || !fileExists(kDroid)) GTEST_SKIP() << "needs DejaVu Sans Bold and Droid Sans Fallback";
    engine::Log log;
    log.setEchoToStderr(false);
    const fs::path copy = fs::temp_directory_path() / "quorvane_fallback_copy.ttf";
    fs::copy_file(kDroid, copy, fs::copy_options::overwrite_existing);
    engine::GlyphRasteriser raster;
    ASSERT_TRUE(raster.addFont(kDejaVu, log));
    ASSERT_TRUE(raster.addFont(kDroid, log));
    // The copy has the same characters as the font before it, so no lookup should get as far as
    // this one: index 2 must still be closed at the end, even after an ideograph was asked for.
    ASSERT_TRUE(raster.addFont(copy, log));
    EXPECT_TRUE(raster.isOpen(0));
    EXPECT_FALSE(raster.isOpen(1));
    EXPECT_FALSE(raster.isOpen(2));
    EXPECT_EQ(raster.fontFor(U'A'), 0);
    // Measuring a Latin letter must not open a fallback either, which is why isOpen(1) is checked
    // again after it.
    EXPECT_GT(raster.metrics(U'A', 32).advance, 0.0f);
    EXPECT_FALSE(raster.isOpen(1));
    EXPECT_EQ(raster.fontFor(U'\u8FDB'), 1);
    EXPECT_TRUE(raster.isOpen(1));
    EXPECT_FALSE(raster.isOpen(2));

    fs::remove(copy);
    // A fresh rasteriser is needed, as the first one has already opened a font that serves the
    // ideograph. The file must exist while addFont runs and be gone before the first lookup; that
    // lookup then gives -1, and the metrics report the glyph as missing.
    engine::GlyphRasteriser gone;
    ASSERT_TRUE(fs::copy_file(kDroid, copy, fs::copy_options::overwrite_existing));
    ASSERT_TRUE(gone.addFont(kDejaVu, log));
    ASSERT_TRUE(gone.addFont(copy, log));
    fs::remove(copy);
    EXPECT_EQ(gone.fontFor(U'\u8FDB'), -1);
    EXPECT_FALSE(gone.isOpen(1));
    EXPECT_TRUE(gone.metrics(U'\u8FDB', 32).missing);
}

// A small atlas runs full: it is cleared and the layout that ran it full is still valid.
TEST(FontStackLoading, FullAtlasIsClearedAndRefilled) {
    if (!fileExists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    engine::Log log;
    log.setEchoToStderr(false);
    // The atlas is 192 texels wide and gets no larger limit, so it can only clear itself. The six
    // distinct texts need 48 different cells, and the last repeats the first after its cells are
    // gone.
    engine::FreeTypeFontStack stack({kDejaVu}, log, 192);
    const char* texts[] = {"ABCDEFGH", "IJKLMNOP", "QRSTUVWX", "abcdefgh", "ijklmnop", "qrstuvwx", "ABCDEFGH"};
    for (const char* text : texts) {
        const auto r = stack.layout(text, {2000, 100}, style(40));
        ASSERT_EQ(r.glyphs.size(), 8u);
        // Read straight after its own layout: a later text may clear the atlas, and these uvs
        // would then point at other glyphs or at nothing.
        for (const auto& g : r.glyphs) EXPECT_GT(coverageOf(*stack.atlas(), g).maxAlpha, 128) << text;
    }
    // The generation counts the clears. Two or more of them with a single log line show that the
    // message is given for the first only.
    EXPECT_GE(stack.atlasGeneration(), 2u);
    EXPECT_EQ(linesMentioning(log, "atlas full"), 1);
}

TEST(FontSearch, FindsFilesDirectlyOrBelowAFolder) {
    const fs::path root = fs::temp_directory_path() / "quorvane_font_search";
    fs::remove_all(root);
    fs::create_directories(root / "deep" / "er");
    { std::ofstream(root / "deep" / "er" / "Nested.ttf") << "x"; }
    { std::ofstream(root / "Top.ttf") << "x"; }
    // The first folder does not exist and must be passed over without an exception, so that the
    // search goes on to the second.
    const std::vector<fs::path> folders{root / "missing", root};
    EXPECT_EQ(engine::findFontFile("Top.ttf", folders), root / "Top.ttf");
    EXPECT_EQ(engine::findFontFile("Nested.ttf", folders), root / "deep" / "er" / "Nested.ttf");
    EXPECT_EQ(engine::findFontFile("Absent.ttf", folders), std::nullopt);
    fs::remove_all(root);
}

TEST(FontSearch, TheBoldCjkFontIsPreferredAndTheRegularFallbackStandsIn) {
    // Which file serves the ideographs and kana, by the files a folder holds (the stack's
    // second font; DejaVu is its first).
    struct Case { std::vector<const char*> files; const char* chosen; std::size_t warnings; };
    const Case cases[] = {
        {{"DejaVuSans-Bold.ttf", "NotoSansCJK-Bold.ttc", "DroidSansFallbackFull.ttf", "NanumGothicBold.ttf"},
         "NotoSansCJK-Bold.ttc", 0},
        {{"DejaVuSans-Bold.ttf", "DroidSansFallbackFull.ttf", "NanumGothicBold.ttf"}, "DroidSansFallbackFull.ttf", 0},
        {{"DejaVuSans-Bold.ttf", "DroidSansFallback.ttf", "NanumGothicBold.ttf"}, "DroidSansFallback.ttf", 0},
        {{"DejaVuSans-Bold.ttf", "NotoSansCJK-Bold.ttc"}, "NotoSansCJK-Bold.ttc", 1},  // Nanum missing: logged
    };
    for (const Case& c : cases) {
        ScratchDir dir("cjk_choice");
        // The files hold a single letter and are no fonts: the choice is made by file name alone,
        // without opening them.
        for (const char* f : c.files) std::ofstream(dir.path() / f) << "x";
        engine::Log log;
        log.setEchoToStderr(false);
        // Passing the folder limits the search to it, so fonts installed on the machine cannot
        // change the result. The regular fallback stands in without a warning; only the missing
        // Nanum adds one.
        const auto found = engine::findDefaultFonts(log, {dir.path()});
        ASSERT_GE(found.size(), 2u) << c.chosen;
        EXPECT_EQ(found[1].filename(), c.chosen);
        EXPECT_EQ(log.warningCount(), c.warnings) << c.chosen;
    }
}

TEST(FontSearch, EachMissingDefaultFontIsLoggedOnce) {
    const fs::path empty = fs::temp_directory_path() / "quorvane_no_fonts";
    fs::create_directories(empty);
    engine::Log log;
    log.setEchoToStderr(false);
    EXPECT_TRUE(engine::findDefaultFonts(log, {empty}).empty());
    // One warning for each of the three roles: main font, ideographs and kana, Hangul. The middle
    // one names the preferred file, and the absent fallbacks add no lines of their own.
    EXPECT_EQ(log.warningCount(), 3u);
    EXPECT_EQ(linesMentioning(log, "DejaVuSans-Bold.ttf"), 1);
    EXPECT_EQ(linesMentioning(log, "NotoSansCJK-Bold.ttc"), 1);
    EXPECT_EQ(linesMentioning(log, "NanumGothicBold.ttf"), 1);
    fs::remove_all(empty);
}

TEST(FontSearch, FontDirectoryVariableComesFirst) {
    if (!fileExists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    const fs::path dir = fs::temp_directory_path() / "quorvane_font_dir";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(kDejaVu, dir / "DejaVuSans-Bold.ttf");
    const char* previous = std::getenv("QUORVANE_FONT_DIR");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv. An
    // unset variable is kept apart from an empty one, so it can be unset again.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("QUORVANE_FONT_DIR", dir.c_str(), 1);

    engine::Log log;
    log.setEchoToStderr(false);
    const auto fonts = engine::findDefaultFonts(log);
    const auto stack = FontStack::loadDefault(log);

    // The variable belongs to the whole process, so it is put back before the assertions: a
    // failing ASSERT returns at once and would leave later tests with a folder that is gone.
    if (saved) setenv("QUORVANE_FONT_DIR", saved->c_str(), 1);
    else unsetenv("QUORVANE_FONT_DIR");
    fs::remove_all(dir);

    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.front(), dir / "DejaVuSans-Bold.ttf");
    EXPECT_GE(stack->fontCount(), 1);
}

} // namespace

// An atlas allowed to grow doubles instead of clearing: every glyph stays, texts laid out
// before the growth are laid out again with the new size (their uvs change), and nothing is
// logged as full.
TEST(FontStackLoading, GrowingAtlasDoublesBeforeItClears) {
    if (!fileExists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    engine::Log log;
    log.setEchoToStderr(false);
    // Starts at 192 and may double up to 768, so 384 and 768 are the sizes it can grow to.
    engine::FreeTypeFontStack stack({kDejaVu}, log, 192, 768);
    const char* texts[] = {"ABCDEFGH", "IJKLMNOP", "QRSTUVWX", "abcdefgh", "ijklmnop", "qrstuvwx", "ABCDEFGH"};
    for (const char* text : texts) {
        const auto r = stack.layout(text, {2000, 100}, style(40));
        ASSERT_EQ(r.glyphs.size(), 8u);
        for (const auto& g : r.glyphs) EXPECT_GT(coverageOf(*stack.atlas(), g).maxAlpha, 128) << text;
    }
    EXPECT_GT(stack.atlas()->width, 192);
    EXPECT_LE(stack.atlas()->width, 768);
    // Growing keeps the cells, so it does not count as a new generation; only the uvs of earlier
    // layouts change, because they are fractions of the old size.
    EXPECT_EQ(stack.atlasGeneration(), 0u);
    EXPECT_EQ(linesMentioning(log, "atlas full"), 0);
    // The first text again: its cells were kept through the growth, at the new uvs.
    const auto again = stack.layout("ABCDEFGH", {2000, 100}, style(40));
    for (const auto& g : again.glyphs) EXPECT_GT(coverageOf(*stack.atlas(), g).maxAlpha, 128);
}

// Short of memory, a grown atlas goes back to its first size, empty; texts laid out again draw
// from it as before, and an atlas that never grew has nothing to give.
TEST(FontStackLoading, TrimmingTakesAGrownAtlasBackToItsFirstSize) {
    if (!fileExists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    engine::Log log;
    log.setEchoToStderr(false);
    engine::FreeTypeFontStack stack({kDejaVu}, log, 192, 768);
    EXPECT_EQ(stack.trimMemory(), 0u) << "nothing grown yet";
    for (const char* text : {"ABCDEFGH", "IJKLMNOP", "QRSTUVWX", "abcdefgh", "ijklmnop", "qrstuvwx"})
        stack.layout(text, {2000, 100}, style(40));
    const int grown = stack.atlas()->width;
    ASSERT_GT(grown, 192);
    // Held across the trim to show that the image is resized in place, not replaced by a new one.
    const auto image = stack.atlas();
    const auto version = image->version;
    const auto generation = stack.atlasGeneration();
    // The result is the number of bytes given back, at one byte a texel. From 384 that is 147456 -
    // 36864 = 110592.
    EXPECT_EQ(stack.trimMemory(), static_cast<std::size_t>(grown) * grown - 192u * 192u);
    EXPECT_EQ(stack.atlas(), image) << "the same image object: whoever holds it sees the change";
    EXPECT_EQ(image->width, 192);
    EXPECT_EQ(image->height, 192);
    EXPECT_TRUE(image->consistent());
    EXPECT_GT(image->version, version) << "a new version, so its texture is uploaded again";
    EXPECT_GT(stack.atlasGeneration(), generation) << "cells handed out before are stale";
    const auto again = stack.layout("ABCDEFGH", {2000, 100}, style(40));
    ASSERT_EQ(again.glyphs.size(), 8u);
    for (const auto& g : again.glyphs) EXPECT_GT(coverageOf(*stack.atlas(), g).maxAlpha, 128);
    // Eight glyphs fit in the first size, so laying them out again has not made the atlas grow and
    // there is nothing to return.
    EXPECT_EQ(stack.trimMemory(), 0u);
}
