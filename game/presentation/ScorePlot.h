#pragma once
// A bar plot of scores, oldest on the left, drawn with the game's own UI: one image a bar, all
// standing on the plot's bottom edge, the tallest reaching its top. One bar is picked out (the
// best score, or the last round) in its own colour and with a marker over it. Bars without a
// score are hidden. The stats screen plots the last 50 rounds, the game-over card the last 10.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiImage.h"

namespace game {

class ScorePlot : public engine::Component {
public:
    enum class Pick { Best, Last };

    std::vector<engine::Ref<engine::UiImage>> bars; // built by the scene, left to right
    engine::ObjectRef marker;                       // over the picked bar
    float height = 100;                             // of the tallest bar
    float min_height = 4;                           // a score of 0 still shows
    glm::vec4 colour{1, 1, 1, 1}, picked_colour{1, 0.82f, 0.2f, 1};
    Pick pick = Pick::Best;

    // Shows the last bars.size() of these scores (oldest first), right-aligned so the newest is
    // always the last bar.
    void Show(const std::vector<int>& scores);
    // The bar picked out in the last Show, or -1 (nothing to show).
    int picked() const { return m_picked; }

private:
    int m_picked = -1;
};

} // namespace game
