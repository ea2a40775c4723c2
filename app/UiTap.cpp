/*
 * Turns a name or path into the window point to press, through checks that return at the first
 * failure. The text is split into steps, the active UI nodes are collected once, and each step
 * picks a node inside the previous match. The last match's centre is then held against its clip,
 * the window and the hit test. The error string doubles as the verdict, so a failed tap can still
 * carry its object and point.
 */
#include "app/UiTap.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

// Two longs of up to 20 characters with the punctuation and end mark take 45 bytes, so the buffer
// holds every result.
std::string pixel(glm::vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%ld, %ld)", std::lround(p.x), std::lround(p.y));
    return text;
}

} // namespace

namespace {

// One step of a target path: a name and which of the active objects of that name (1-based).
struct Step {
    std::string name;
    int index = 1;
};

// "A#2/B" -> {A, 2}, {B, 1}; empty when the text is no path (an error said why).
std::vector<Step> parsePath(std::string_view target, std::string& error) {
    std::vector<Step> steps;
    std::size_t from = 0;
    while (true) {
        const std::size_t slash = target.find('/', from);
        std::string_view part = target.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        Step step;
        // The last # splits off the number, so "A#B#2" means the second "A#B".
        if (const auto hash = part.rfind('#'); hash != std::string_view::npos) {
            const std::string_view number = part.substr(hash + 1);
            int k = 0;
            auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), k);
            // All the text after # must be one number: "A#2x" stops short of the end, "A#0" is
            // below 1, and a number too big for int sets ec.
            if (number.empty() || ec != std::errc() || end != number.data() + number.size() || k < 1) {
                error = "\"" + std::string(part) + "\": the number after # counts from 1";
                return {};
            }
            step.index = k;
            part = part.substr(0, hash);
        }
        if (part.empty()) {
            error = "\"" + std::string(target) + "\" has an empty name";
            return {};
        }
        step.name = std::string(part);
        steps.push_back(std::move(step));
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    return steps;
}

} // namespace

UiTap findUiTap(engine::World& world, const engine::UiSystem& ui, std::string_view name) {
    UiTap tap;
    std::string quoted = "\"";
    quoted.append(name).append("\"");
    const std::vector<Step> steps = parsePath(name, tap.error);
    if (steps.empty()) return tap;

    // Each step looks among the active objects inside the previous step's object.
    const std::vector<engine::UiNode> nodes = ui.collect(world);
    // Points into nodes, which must stay unchanged until the function returns.
    const engine::UiNode* found = nullptr;
    for (const Step& step : steps) {
        int seen = 0;
        const engine::UiNode* match = nullptr;
        for (const engine::UiNode& node : nodes) {
            if (node.object->name() != step.name) continue;
            if (found && !node.object->isDescendantOf(*found->object)) continue;
            // The count restarts for each step: for "A#2" the first A makes it 1 and the second
            // matches. Without a match it holds the total for the message.
            if (++seen == step.index) {
                match = &node;
                break;
            }
        }
        if (!match) {
            std::string what = "no active UI object named \"" + step.name + "\"";
            if (step.index > 1) what = "no " + std::to_string(step.index) + "th active UI object named \"" + step.name + "\" (" + std::to_string(seen) + " found)";
            if (found) what += " inside \"" + found->object->name() + "\"";
            tap.error = what;
            return tap;
        }
        found = match;
    }
    tap.object = found->object;
    tap.at = found->place.toWindowPoint(found->place.rect.center());
    if (found->clipped && !found->clip.contains(tap.at)) {
        tap.error = quoted + " is clipped out of its scroll list's view at " + pixel(tap.at) + " (scroll or drag the list first)";
        return tap;
    }
    const glm::ivec2 screen = world.app().screenSize();
    // Written as a negated in-range test so that a NaN coordinate is refused too.
    if (!(tap.at.x >= 0 && tap.at.y >= 0 && tap.at.x < static_cast<float>(screen.x) &&
          tap.at.y < static_cast<float>(screen.y))) {
        tap.error = quoted + " has its centre " + pixel(tap.at) + " outside the window";
        return tap;
    }
    engine::SceneObject* hit = ui.hitTest(world, tap.at);
    // A hit on a descendant counts as the object itself, and no hit at all raises no error.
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
