/*
 * Places an arrow on an inset rectangle of the screen, pointing towards the tracked car. Each
 * update projects the car through the camera, hides the arrow if the car is in view, and otherwise
 * lets edgePoint find the place and heading in pixels, which are then converted to the parent's
 * space. Show switches visibility through the image's alpha, leaving the object active.
 */
#include "game/presentation/EdgeArrow.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/flow/GameCore.h"

namespace game {

void EdgeArrow::onStart() {
    if (auto* rect = object().getComponent<engine::RectTransform>()) {
        // Pinned at the parent's bottom-left, turning about its own middle.
        rect->setAnchors({0, 0}, {0, 0});
        rect->setPivot({0.5f, 0.5f});
    }
    Show(false);
}

void EdgeArrow::Show(bool shown) {
    // m_showing starts true, so the Show(false) in onStart gets past this test and clears the
    // alpha.
    if (shown == m_showing) return;
    m_showing = shown;
    if (auto* img = object().getComponent<engine::UiImage>()) {
        glm::vec4 c = img->colour();
        c.a = shown ? 1.0f : 0.0f;
        img->setColour(c);
    }
}

glm::vec2 EdgeArrow::edgePoint(glm::vec2 ndc, glm::vec2 size, glm::vec2 sideMargins, glm::vec2 bottomTop,
                               float& degrees) {
    // Screen direction with y up, from the middle of the inset rectangle.
    const glm::vec2 lo(sideMargins.x, bottomTop.x), hi(size.x - sideMargins.y, size.y - bottomTop.y);
    // The floor of one pixel keeps the rectangle from collapsing or inverting when the margins
    // exceed the screen.
    const glm::vec2 centre = (lo + hi) * 0.5f, half = glm::max((hi - lo) * 0.5f, glm::vec2(1.0f));
    glm::vec2 d = ndc * size * 0.5f + size * 0.5f - centre;
    // A point exactly at the centre has no direction, so the arrow points up.
    if (d.x == 0 && d.y == 0) d = {0, 1};
    degrees = glm::degrees(std::atan2(d.y, d.x));
    // The smaller ratio is the side the line meets first. On a 1000 by 2000 screen with side
    // margins 80 and others 300, half is (420, 700); ndc (2, 1) gives d (1000, 1000), t 0.42 and
    // the result (920, 580) at 45 degrees.
    const float t = std::min(d.x != 0 ? half.x / std::fabs(d.x) : 1e9f, d.y != 0 ? half.y / std::fabs(d.y) : 1e9f);
    const glm::vec2 up = centre + d * t;
    return {up.x, size.y - up.y};
}

void EdgeArrow::update() {
    auto& w = world();
    // Unscaled time keeps the pulse going while the time scale is 0.
    m_clock += w.time().unscaledDeltaTime();
    auto* car = m_tracker.update(w);
    const GameCore* core = GameCore::instance.get();
    if (!m_camera) m_camera = w.findComponent<engine::Camera>();
    auto* camera = m_camera.get();
    auto* rect = object().getComponent<engine::RectTransform>();
    const glm::vec2 screen(w.app().screenSize());
    if (!car || !camera || !rect || (core && core->gameover) || screen.x <= 0 || screen.y <= 0) {
        Show(false);
        return;
    }
    const glm::vec4 clip = camera->projectionMatrix(screen.x / screen.y) * camera->viewMatrix() *
                           glm::vec4(car->position() + glm::vec3(0, 0.6f, 0), 1.0f);
    glm::vec2 ndc;
    if (clip.w > 1e-3f) {
        ndc = glm::vec2(clip) / clip.w;
        if (std::fabs(ndc.x) < seen_within && std::fabs(ndc.y) < seen_within) {
            Show(false);
            return;
        }
    } else {
        ndc = -glm::vec2(clip); // behind the camera: the other way
    }
    engine::SceneObject* parent = object().parent();
    if (!parent) return;
    const engine::UiPlacement there = engine::RectTransform::placementOf(*parent);
    const float s = there.canvasScale;
    float degrees = 0;
    const glm::vec2 at = edgePoint(ndc, screen, glm::vec2(side_margin * s), glm::vec2(bottom_margin, top_margin) * s,
                                   degrees);
    glm::vec2 local;
    if (!there.toLocal(at, local)) return;
    // The anchors sit at the parent's bottom-left, so the anchored position is measured from the
    // rect's minimum.
    rect->setAnchoredPosition(local - there.rect.min);
    rect->setZRotation(degrees);
    const float pulse = 1.0f + 0.1f * std::sin(m_clock * 9.0f);
    rect->setScale({pulse, pulse});
    Show(true);
}

} // namespace game
