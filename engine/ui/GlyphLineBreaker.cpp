#include "engine/ui/GlyphLineBreaker.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace engine {

namespace {

constexpr float kWidthSlack = 0.01f;  // rounding of the advances must not wrap a line that fits

// Closing punctuation, small kana and marks that must not start a line.
bool noBreakBefore(char32_t c) {
    static constexpr std::u32string_view set =
        U",.!?:;)]}\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019\u301B\u30FC\u30FB"
        U"\u3005\u309D\u309E\u30FD\u30FE\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E"
        U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
        U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D";
    return set.find(c) != std::u32string_view::npos;
}

// Opening brackets that must not end a line.
bool noBreakAfter(char32_t c) {
    static constexpr std::u32string_view set =
        U"([{\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A\uFF08\uFF3B\uFF5B";
    return set.find(c) != std::u32string_view::npos;
}

// Korean is written with spaces between words: a Hangul word breaks only where a space is.
bool isHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF);
}

// A run of katakana is one word (a loan word such as "サウンド"), kept on one line.
bool isKatakana(char32_t c) {
    return (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

// A line may break between two neighbours without a space when either is CJK, except inside a
// Korean word or a katakana word.
bool breakBetween(char32_t a, char32_t b) {
    // After the hyphen of a compound ("Gratis-|Geschenk"), not before a number ("-5").
    if (a == U'-' || a == 0x2010) return !(b >= U'0' && b <= U'9') && !isBreakingSpace(b) && b != U'-';
    if (isHangul(a) || isHangul(b) || (isKatakana(a) && isKatakana(b))) return false;
    return (isCjk(a) || isCjk(b)) && !noBreakBefore(b) && !noBreakAfter(a);
}

// Greedy breaking of one paragraph [begin, end) (no '\n' inside).
void breakParagraph(std::u32string_view text, const std::vector<float>& advance, const std::vector<float>& kern,
                    std::size_t begin, std::size_t end, float maxWidth, bool wrap, std::vector<LineSpan>& out) {
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t start = begin;
    for (;;) {
        float pen = 0, inkEnd = 0;
        bool hasInk = false;              // a non-space glyph is on the line
        std::size_t breakAt = none;       // the line may end before this code point
        float breakWidth = 0;
        std::size_t i = start;
        for (; i < end; ++i) {
            const char32_t c = text[i];
            const float step = advance[i] + (i > start ? kern[i] : 0.0f);
            if (isBreakingSpace(c)) {
                if (hasInk && !isBreakingSpace(text[i - 1])) { breakAt = i; breakWidth = inkEnd; }
                pen += step;
                continue;
            }
            if (hasInk && !isBreakingSpace(text[i - 1]) && breakBetween(text[i - 1], c)) {
                breakAt = i;
                breakWidth = inkEnd;
            }
            if (wrap && hasInk && pen + step > maxWidth + kWidthSlack) break;
            pen += step;
            inkEnd = pen;
            hasInk = true;
        }
        if (i == end) {
            out.push_back({start, end, inkEnd});
            return;
        }
        // Wrap: at the last break opportunity, else between characters of an overlong word.
        std::size_t next = i;
        if (breakAt != none) {
            out.push_back({start, breakAt, breakWidth});
            next = breakAt;
        } else {
            out.push_back({start, i, inkEnd, true});
        }
        while (next < end && isBreakingSpace(text[next])) ++next;
        if (next == end) return;
        start = next;
    }
}

bool splitsAWord(const std::vector<LineSpan>& lines, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].splitsWord) return true;
    return false;
}

// The greedy breaking of a paragraph narrowed to the smallest width (to a hundredth of the
// line) that keeps its number of lines; the lines then never get longer, only more even.
void breakBalanced(std::u32string_view text, const std::vector<float>& advance, const std::vector<float>& kern,
                   std::size_t begin, std::size_t end, float maxWidth, std::vector<LineSpan>& out) {
    const std::size_t first = out.size();
    breakParagraph(text, advance, kern, begin, end, maxWidth, true, out);
    const std::size_t lines = out.size() - first;
    if (lines < 2 || splitsAWord(out, first)) return;
    float widest = 0, total = 0;
    for (std::size_t i = first; i < out.size(); ++i) {
        widest = std::max(widest, out[i].width);
        total += out[i].width;
    }
    std::vector<LineSpan> best(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    std::vector<LineSpan> trial;
    float lo = total / static_cast<float>(lines), hi = widest;  // no break can make it narrower than lo
    for (int step = 0; step < 16 && hi - lo > widest * 0.01f; ++step) {
        const float mid = 0.5f * (lo + hi);
        trial.clear();
        breakParagraph(text, advance, kern, begin, end, mid, true, trial);
        if (trial.size() == lines && !splitsAWord(trial, 0)) {
            hi = mid;
            best.swap(trial);
        } else {
            lo = mid;
        }
    }
    out.resize(first);
    out.insert(out.end(), best.begin(), best.end());
}

} // namespace

std::vector<LineSpan> breakLines(std::u32string_view text, const std::vector<float>& advance,
                                 const std::vector<float>& kern, float maxWidth, bool wrap, bool balance) {
    std::vector<LineSpan> lines;
    if (text.empty() || advance.size() < text.size() || kern.size() < text.size()) return lines;
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = text.find(U'\n', begin);
        if (end == std::u32string_view::npos) end = text.size();
        if (wrap && balance) breakBalanced(text, advance, kern, begin, end, maxWidth, lines);
        else breakParagraph(text, advance, kern, begin, end, maxWidth, wrap, lines);
        if (end == text.size()) break;
        begin = end + 1;
    }
    return lines;
}

bool isBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x200B && c != 0x2007) ||
           c == 0x205F || c == 0x3000;
}

bool isInvisible(char32_t c) {
    return (c < 0x20 && c != U'\t') || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF;
}

bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||    // Hangul jamo
           (c >= 0x2E80 && c <= 0x2FFF) ||    // radicals
           (c >= 0x3001 && c <= 0x4DBF) ||    // punctuation, kana, bopomofo, compatibility jamo, extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||    // unified ideographs
           (c >= 0xA960 && c <= 0xA97F) ||    // Hangul jamo extended A
           (c >= 0xAC00 && c <= 0xD7FF) ||    // Hangul syllables, jamo extended B
           (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||    // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||    // full- and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF);    // supplementary ideographs
}

} // namespace engine
