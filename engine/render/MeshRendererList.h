#pragma once
// The world's active, enabled mesh renderers, in the order they became so. A renderer joins when
// it goes live and leaves when it is disabled, deactivated or destroyed, so the render queue
// reads this list instead of searching the object tree every frame. Kept with the world
// (World::perWorld).
#include <cstddef>
#include <vector>

namespace engine {

class MeshRenderer;

class MeshRendererList {
public:
    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    // The renderers, without the gaps removals left.
    const std::vector<MeshRenderer*>& renderers();
    // Places held, gaps included: at most twice the live renderers (plus a little), also in a
    // run where nothing reads the list (headless).
    std::size_t slots() const { return m_renderers.size(); }

private:
    void closeGaps();

    std::vector<MeshRenderer*> m_renderers;  // null where one left
    std::size_t m_gaps = 0;
};

} // namespace engine
