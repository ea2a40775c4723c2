#include "game/presentation/NumberNotice.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GlobalVars.h"
#include "game/presentation/MyLocale.h"

namespace game {

namespace {

// The width of a text's laid-out line in canvas units; negative when it is not laid out (no fonts).
float textWidth(engine::UiText& t) {
    const auto& layout = t.layout();
    const float scale = t.layoutScale();
    return scale > 0 ? layout.extent.x / scale : -1;
}

void align(engine::UiText& t, engine::HAlign a) {
    engine::TextStyle style = t.style();
    style.hAlign = a;
    t.setStyle(style);
}

} // namespace

void NumberNotice::onStart() {
    const LanguageTable* table = MyLocale::TableFor(GlobalVars::language, world().log());
    m_phraseFirst = table && table->phraseBeforeNumber(phrase_id);
    auto* first = m_phraseFirst ? phrase.get() : number.get();
    auto* second = m_phraseFirst ? number.get() : phrase.get();
    if (first) align(*first, engine::HAlign::Right);
    if (second) align(*second, engine::HAlign::Left);
}

void NumberNotice::update() {
    auto* first = m_phraseFirst ? phrase.get() : number.get();
    auto* second = m_phraseFirst ? number.get() : phrase.get();
    if (!first || !second) return;
    const float w1 = textWidth(*first), w2 = textWidth(*second);
    if (w1 < 0 || w2 < 0 || (w1 == m_widths[0] && w2 == m_widths[1])) return;
    m_widths[0] = w1;
    m_widths[1] = w2;
    // The first text's right edge and the second's left edge meet at the gap; the pair is centred.
    const float left = -(w1 + gap + w2) / 2;
    auto place = [](engine::UiText& t, float edge, bool rightEdge) {
        auto* rect = t.object().getComponent<engine::RectTransform>();
        if (!rect) return;
        const float half = rect->sizeDelta().x / 2;
        rect->setAnchoredPosition({rightEdge ? edge - half : edge + half, rect->anchoredPosition().y});
    };
    place(*first, left + w1, true);
    place(*second, left + w1 + gap, false);
}

} // namespace game
