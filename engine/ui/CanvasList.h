#pragma once
// The world's active, enabled canvases, in the order they became so. A canvas joins when it goes
// live and leaves when it is disabled, deactivated or destroyed, so the UI system reads this list
// instead of searching the object tree every frame. version() changes with every join and leave.
// Kept with the world (World::perWorld).
#include <cstdint>
#include <vector>

namespace engine {

class Canvas;

class CanvasList {
public:
    void add(Canvas& c);
    void remove(Canvas& c);
    const std::vector<Canvas*>& canvases() const { return m_canvases; }
    std::uint64_t version() const { return m_version; }

private:
    std::vector<Canvas*> m_canvases;
    std::uint64_t m_version = 0;
};

} // namespace engine
