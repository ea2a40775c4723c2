#include "app/UiTap.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

std::string pixel(glm::vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%ld, %ld)", std::lround(p.x), std::lround(p.y));
    return text;
}

} // namespace

UiTap findUiTap(engine::World& world, const engine::UiSystem& ui, std::string_view name) {
    UiTap tap;
    std::string quoted = "\"";
    quoted.append(name).append("\"");
    for (const engine::UiNode& node : ui.collect(world)) {
        if (node.object->name() != name) continue;
        tap.object = node.object;
        tap.at = node.place.toWindowPoint(node.place.rect.center());
        break;
    }
    if (!tap.object) {
        tap.error = "no active UI object named " + quoted;
        return tap;
    }
    const glm::ivec2 screen = world.app().screenSize();
    if (!(tap.at.x >= 0 && tap.at.y >= 0 && tap.at.x < static_cast<float>(screen.x) &&
          tap.at.y < static_cast<float>(screen.y))) {
        tap.error = quoted + " has its centre " + pixel(tap.at) + " outside the window";
        return tap;
    }
    engine::SceneObject* hit = ui.hitTest(world, tap.at);
    if (hit && hit != tap.object && !hit->isDescendantOf(*tap.object))
        tap.error = quoted + " is covered by \"" + hit->name() + "\" at " + pixel(tap.at);
    return tap;
}

engine::PointerEvent tapEvent(engine::PointerEvent::Type type, glm::vec2 at) {
    engine::PointerEvent e;
    e.type = type;
    e.pointer = 0;
    e.position = at;
    return e;
}

} // namespace app
