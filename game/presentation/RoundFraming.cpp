#include "game/presentation/RoundFraming.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/mat2x2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/arena/CameraControl.h"
#include "game/flow/GameCore.h"
#include "game/presentation/ChainLook.h"
#include "game/presentation/ChainMember.h"

namespace game {

namespace {

// The box of the points as seen.
engine::UiRect bounds(const glm::mat4& vp, const glm::vec3& offset, const RoundFraming::Shot& s,
                      std::span<const glm::vec3> points) {
    engine::UiRect b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec3& p : points) {
        const glm::vec2 n = RoundFraming::seen(vp, offset, s, p);
        b.min = glm::min(b.min, n);
        b.max = glm::max(b.max, n);
    }
    return b;
}

// How far a box must move to lie inside another one as large or larger (0 where it does).
float into(float lo, float hi, float boxLo, float boxHi) {
    if (lo < boxLo) return boxLo - lo;
    if (hi > boxHi) return boxHi - hi;
    return 0;
}

bool inside(const engine::UiRect& b, const engine::UiRect& box, float slack) {
    return b.min.x >= box.min.x - slack && b.max.x <= box.max.x + slack && b.min.y >= box.min.y - slack &&
           b.max.y <= box.max.y + slack;
}

} // namespace

glm::vec2 RoundFraming::seen(const glm::mat4& vp, const glm::vec3& offset, const Shot& shot, const glm::vec3& point) {
    // Moving the camera is moving the world the other way.
    const glm::vec3 moved = point - glm::vec3(shot.shift.x, 0, shot.shift.y) - (shot.pull - 1) * offset;
    const glm::vec4 clip = vp * glm::vec4(moved, 1.0f);
    if (clip.w <= 1e-3f) return {0, -10};
    return glm::vec2(clip) / clip.w;
}

std::optional<RoundFraming::Shot> RoundFraming::fit(const glm::mat4& vp, const glm::vec3& offset, float pull,
                                                    std::span<const glm::vec3> points,
                                                    const engine::UiRect& box) {
    if (points.empty() || box.empty()) return std::nullopt;
    glm::vec3 middle(0.0f);
    for (const glm::vec3& p : points) middle += p;
    middle /= static_cast<float>(points.size());
    Shot s{{0, 0}, pull};
    // Newton's steps on the seen box's move; the view is nearly affine over the ground, so a
    // few steps land it.
    for (int step = 0; step < 6; ++step) {
        const engine::UiRect b = bounds(vp, offset, s, points);
        if (b.size().x > box.size().x || b.size().y > box.size().y) return std::nullopt;
        const glm::vec2 need(into(b.min.x, b.max.x, box.min.x, box.max.x), into(b.min.y, b.max.y, box.min.y, box.max.y));
        if (std::fabs(need.x) < 1e-4f && std::fabs(need.y) < 1e-4f) return s;
        // How the seen middle moves for a unit move of the look point along x and along z.
        const glm::vec2 at = seen(vp, offset, s, middle);
        const glm::vec2 dx = seen(vp, offset, {s.shift + glm::vec2(1, 0), pull}, middle) - at;
        const glm::vec2 dz = seen(vp, offset, {s.shift + glm::vec2(0, 1), pull}, middle) - at;
        const glm::mat2 j(dx, dz);
        if (std::fabs(glm::determinant(j)) < 1e-9f) return std::nullopt;
        s.shift += glm::inverse(j) * (need * 1.01f);
    }
    if (!inside(bounds(vp, offset, s, points), box, 2e-3f)) return std::nullopt;
    return s;
}

engine::UiRect RoundFraming::clearBox(glm::vec2 screen, const std::vector<engine::UiRect>& buttons,
                                      const std::vector<engine::UiRect>& counters, float sideMargin,
                                      float buttonMargin) {
    // Window pixels, y down: below the counters' lowest edge, above the buttons' highest one.
    float top = 0, bottom = screen.y;
    for (const auto& c : counters) top = std::max(top, c.max.y);
    for (const auto& b : buttons) bottom = std::min(bottom, b.min.y - buttonMargin * screen.y);
    const float side = sideMargin * screen.x;
    auto ndc = [&](float x, float y) { return glm::vec2(x / screen.x * 2 - 1, 1 - y / screen.y * 2); };
    return {ndc(side, bottom), ndc(screen.x - side, top)};
}

RoundFraming::Shot RoundFraming::choose(const glm::mat4& vp, const glm::vec3& offset, const glm::vec3& car,
                                        const std::optional<glm::vec3>& loose, const std::optional<glm::vec3>& tail,
                                        const engine::UiRect& box) const {
    // The point sets to try, in order, held in place (this runs every frame).
    struct Points {
        std::array<glm::vec3, 3> at;
        std::size_t count;
    };
    std::array<Points, 4> tries;
    std::size_t count = 0;
    if (loose && tail) tries[count++] = {{car, *loose, *tail}, 3};
    if (loose) tries[count++] = {{car, *loose}, 2};
    if (tail) tries[count++] = {{car, *tail}, 2};
    tries[count++] = {{car}, 1};
    for (std::size_t t = 0; t < count; ++t) {
        const std::span<const glm::vec3> points(tries[t].at.data(), tries[t].count);
        for (float pull = 1; pull <= max_pull + 1e-4f; pull += pull_step)
            if (auto s = fit(vp, offset, pull, points, box)) {
                if (points.size() > 1 || !loose) return *s;
                break; // the car alone: lean towards the loose car below
            }
    }
    if (!loose) return {{0, 0}, 1};
    // The loose car is too far to show with the car: as far towards it as keeps the car clear.
    const auto towards = fit(vp, offset, max_pull, std::span<const glm::vec3>(&*loose, 1), box);
    if (!towards) return {{0, 0}, max_pull};
    float lo = 0, hi = 1;
    for (int i = 0; i < 8; ++i) {
        const float mid = (lo + hi) * 0.5f;
        const Shot s{towards->shift * mid, max_pull};
        (inside(bounds(vp, offset, s, std::span<const glm::vec3>(&car, 1)), box, 0) ? lo : hi) = mid;
    }
    return {towards->shift * lo, max_pull};
}

void RoundFraming::onStart() {
    m_control = object().getComponent<CameraControl>();
    m_camera = object().getComponent<engine::Camera>();
}

void RoundFraming::update() {
    auto& w = world();
    auto* control = m_control.get();
    auto* camera = m_camera.get();
    auto* car = control ? control->target.get() : nullptr;
    const glm::vec2 screen(w.app().screenSize());
    const GameCore* core = GameCore::instance.get();
    if (!control || !camera || !car || screen.x <= 0 || screen.y <= 0) return;

    // CameraControl has just put the camera at its offset: the unmoved view.
    const glm::mat4 vp = camera->projectionMatrix(screen.x / screen.y) * camera->viewMatrix();
    const glm::vec3 offset = control->offset_pos;
    const bool over = core && core->gameover;
    if (over && !m_crash) m_crash = car->position();
    if (!over) m_crash.reset();

    Shot target;
    if (m_crash) {
        // Come closer and centre where the round ended.
        const engine::UiRect all{{-1, -1}, {1, 1}};
        const glm::vec2 c = all.center();
        const engine::UiRect mid{c - glm::vec2(0.02f), c + glm::vec2(0.02f)};
        target = fit(vp, offset, crash_pull, std::span<const glm::vec3>(&*m_crash, 1), mid)
                     .value_or(Shot{m_shot.shift, crash_pull});
    } else {
        m_faces.clear();
        m_tops.clear();
        for (const auto& b : buttons)
            if (b && b->activeInHierarchy()) m_faces.push_back(engine::RectTransform::placementOf(*b).windowBounds());
        for (const auto& c : counters)
            if (c && c->activeInHierarchy()) m_tops.push_back(engine::RectTransform::placementOf(*c).windowBounds());
        const engine::UiRect box = clearBox(screen, m_faces, m_tops, side_margin, button_margin);
        std::optional<glm::vec3> loose, tail;
        // The loose car's marker stands over it: frame the marker's middle, so that its arrow
        // clears the counters too.
        if (auto* l = m_tracker.update(w)) loose = l->position() + glm::vec3(0, marker_height, 0);
        if (const ChainLook* look = chain.get())
            if (const ChainMember* n = look->nearest()) tail = n->object().position();
        target = choose(vp, offset, car->position(), loose, tail, box);
    }

    // Ease towards it in real time, so a slowed crash still settles.
    const float rate = m_crash ? crash_ease_rate : ease_rate;
    const float k = 1 - std::exp(-rate * w.time().unscaledDeltaTime());
    m_shot.shift += (target.shift - m_shot.shift) * k;
    m_shot.pull += (target.pull - m_shot.pull) * k;
    object().setPosition(object().position() + glm::vec3(m_shot.shift.x, 0, m_shot.shift.y) +
                         (m_shot.pull - 1) * offset);
}

} // namespace game
