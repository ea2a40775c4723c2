/*
 * Turns a list of scores into bar heights. Show keeps the newest scores that fit, picks one bar,
 * then sizes and colours the bars. The marker comes last because it is placed from the picked
 * bar's new height.
 */
#include "game/presentation/ScorePlot.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ScorePlot::Show(const std::vector<int>& all) {
    const std::size_t n = std::min(all.size(), bars.size());
    const std::vector<int> scores(all.end() - static_cast<std::ptrdiff_t>(n), all.end());
    // With 10 bars and 3 scores, first is 7, so bars 7 to 9 take scores 0 to 2; with 60 scores,
    // first is 0 and just the last 10 are used.
    const std::size_t first = bars.size() - n; // the bars left empty stand on the left
    const int top = scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end());
    m_picked = -1;
    if (!scores.empty()) {
        // The best: its latest round, so a best that was equalled is marked where it was last reached.
        std::size_t at = scores.size() - 1;
        if (pick == Pick::Best)
            for (std::size_t i = scores.size(); i-- > 0;)
                if (scores[i] == top) {
                    at = i;
                    break;
                }
        m_picked = static_cast<int>(first + at);
    }
    for (std::size_t i = 0; i < bars.size(); ++i) {
        engine::UiImage* bar = bars[i].get();
        if (!bar) continue;
        const bool used = i >= first;
        bar->object().setActive(used);
        if (!used) continue;
        const int score = std::max(0, scores[i - first]);
        // With the default sizes and a top of 120, a score of 30 stands 25 high, while a score of
        // 1 is raised from 0.83 to 4. A top of 0 skips the division.
        const float h = top > 0 ? std::max(min_height, height * static_cast<float>(score) / static_cast<float>(top)) : min_height;
        if (auto* rect = bar->object().getComponent<engine::RectTransform>())
            rect->setSizeDelta({rect->sizeDelta().x, h});
        bar->setColour(static_cast<int>(i) == m_picked ? picked_colour : colour);
    }
    if (marker) {
        marker->setActive(m_picked >= 0);
        if (m_picked >= 0) {
            const engine::UiImage* bar = bars[static_cast<std::size_t>(m_picked)].get();
            auto* rect = marker->getComponent<engine::RectTransform>();
            const auto* barRect = bar ? bar->object().getComponent<engine::RectTransform>() : nullptr;
            if (rect && barRect)
                rect->setAnchoredPosition({barRect->anchoredPosition().x, barRect->sizeDelta().y + 8});
        }
    }
}

} // namespace game
