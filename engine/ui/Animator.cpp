/*
 * Plays short interface animations on its object, started by trigger name. setTrigger() starts the
 * matching clips, update() passes the frame time to advance(), and advance() moves each running
 * clip on, applies it and finally calls the end handlers. One clip of a kind runs at a time, and a
 * newer one replaces it. Slides, pops and shakes are worked out from a stored base and not from
 * the current value, so repeated or interrupted clips do not drift.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"

namespace engine {

UiClip& Animator::addClip(const std::string& trigger, UiClip clip) {
    // Written as a negated >= so that NaN fails too. Zero is valid and shows the clip's end state
    // as soon as it starts.
    if (!(clip.duration >= 0) || !std::isfinite(clip.duration)) {
        world().log().warning("Animator '" + object().name() + "': clip '" + trigger +
                              "' has an invalid duration; it plays as an instant one");
        clip.duration = 0;
    }
    // Fades write to a UiGroup, so it is added here; start() therefore checks only the other kinds
    // for their component.
    if (clip.kind == UiClip::Kind::Fade && !object().getComponent<UiGroup>()) object().addComponent<UiGroup>();
    // Each clip has its own heap allocation, so the returned reference and the pointers in
    // m_running survive growth of m_clips.
    m_clips.push_back({trigger, std::make_unique<UiClip>(std::move(clip))});
    return *m_clips.back().clip;
}

bool Animator::hasTrigger(const std::string& trigger) const {
    return std::any_of(m_clips.begin(), m_clips.end(), [&](const Entry& e) { return e.trigger == trigger; });
}

// False for a clip that was replaced, and already false inside a clip's own end handler unless
// something started it again.
bool Animator::playing(const std::string& trigger) const {
    return std::any_of(m_running.begin(), m_running.end(), [&](const Running& r) { return r.trigger == trigger; });
}

glm::vec2 Animator::basePosition() const {
    // Once a slide has started, the live position includes its offset, so the stored one must be
    // used.
    if (m_basePosition) return *m_basePosition;
    auto* rt = object().getComponent<RectTransform>();
    return rt ? rt->anchoredPosition() : glm::vec2(0);
}

glm::vec2 Animator::baseScale() const {
    if (m_baseScale) return *m_baseScale;
    auto* rt = object().getComponent<RectTransform>();
    return rt ? rt->scale() : glm::vec2(1);
}

float Animator::baseRotation() const {
    if (m_baseRotation) return *m_baseRotation;
    auto* rt = object().getComponent<RectTransform>();
    return rt ? rt->zRotation() : 0.0f;
}

void Animator::setTrigger(const std::string& trigger) {
    // A trigger on an inactive or disabled animator is dropped, not kept for later.
    if (!isActiveAndEnabled()) return;
    bool found = false;
    // All clips with the name start, so a slide and a fade can share a trigger. Of two of the same
    // kind, the one added later wins, because start() removes the earlier.
    for (auto& e : m_clips)
        if (e.trigger == trigger) {
            start(trigger, *e.clip);
            found = true;
        }
    // insert() reports whether the name is new, which limits the warning to once per trigger.
    if (!found && m_warned.insert(trigger).second)
        world().log().warning("Animator '" + object().name() + "': no clip for trigger '" + trigger + "'");
}

void Animator::start(const std::string& trigger, UiClip& clip) {
    if (clip.kind != UiClip::Kind::Fade && !object().getComponent<RectTransform>()) {
        if (!m_warnedNoRect)
            world().log().warning("Animator '" + object().name() + "': slide and pop clips need a RectTransform");
        m_warnedNoRect = true;
        return;
    }
    // Bases are taken before the first clip on their channel moves anything.
    if (clip.kind == UiClip::Kind::Slide && !m_basePosition) m_basePosition = basePosition();
    if (clip.kind == UiClip::Kind::ScalePop && !m_baseScale) m_baseScale = baseScale();
    if (clip.kind == UiClip::Kind::Shake && !m_baseRotation) m_baseRotation = baseRotation();
    // Two clips of one kind would write the same property. The replaced clip goes without its end
    // handler being called.
    std::erase_if(m_running, [&](const Running& r) { return r.clip->kind == clip.kind; });
    m_running.push_back({trigger, &clip, 0});
    // Applied at once, so the starting state, such as a fade's first alpha, does not wait for the
    // next update.
    apply(clip, progress(m_running.back()));
}

float Animator::progress(const Running& r) {
    // A hair of tolerance so that a 0.25 s clip at 80 frames a second ends on its 20th frame
    // although twenty float 0.0125s add up to a little less than 0.25.
    constexpr float tolerance = 1e-4f;
    const float d = r.clip->duration;
    // Zero durations leave here, before the division below.
    if (d <= 0 || r.elapsed + tolerance >= d) return 1.0f;
    return r.elapsed / d;
}

void Animator::apply(const UiClip& clip, float p) {
    const float e = ease(clip.easing, p);
    switch (clip.kind) {
    case UiClip::Kind::ScalePop:
        if (auto* rt = object().getComponent<RectTransform>()) {
            // Up in the first half, down in the second, each half eased.
            const float bump = p < 0.5f ? ease(clip.easing, p * 2) : ease(clip.easing, (1 - p) * 2);
            // With a peak of 1.2 and an easing that changes nothing, p = 0.25 gives a bump of 0.5
            // and 1.1 times the base scale.
            rt->setScale(baseScale() * (1 + (clip.peakScale - 1) * bump));
        }
        break;
    case UiClip::Kind::Slide:
        if (auto* rt = object().getComponent<RectTransform>())
            rt->setAnchoredPosition(basePosition() + glm::mix(clip.fromOffset, clip.toOffset, e));
        break;
    case UiClip::Kind::Fade:
        // Alpha has no base: the clip's two values are absolute.
        if (auto* g = object().getComponent<UiGroup>()) g->setAlpha(clip.fromAlpha + (clip.toAlpha - clip.fromAlpha) * e);
        break;
    case UiClip::Kind::Shake:
        if (auto* rt = object().getComponent<RectTransform>()) {
            // A sine of whole cycles, so it starts and ends on the base; its size grows or dies.
            const float size = clip.shakeGrows ? p : 1 - p;
            // For 10 degrees, 2 cycles and a dying shake, p = 0.125 gives a sine of 1 at size
            // 0.875, so 8.75 degrees. The end is forced to 0 because a growing shake has full size
            // there, and any remainder of the sine would leave the object tilted.
            const float wave = p >= 1 ? 0.0f : std::sin(6.2831853f * clip.shakeCycles * p);
            rt->setZRotation(baseRotation() + clip.shakeDegrees * size * wave);
        }
        break;
    }
}

void Animator::update() {
    const Time& t = world().time();
    advance(m_unscaled ? t.unscaledDeltaTime() : t.deltaTime());
}

void Animator::advance(float seconds) {
    if (!enabled() || m_running.empty()) return;
    // Negative or NaN time counts as no time, yet the loop still runs, so instant clips can end.
    if (!(seconds > 0)) seconds = 0;
    std::vector<UiClip*> ended;
    for (auto& r : m_running) {
        r.elapsed += seconds;
        const float p = progress(r);
        apply(*r.clip, p);
        if (p >= 1) ended.push_back(r.clip);
    }
    // Finished clips leave before the handlers run; otherwise a clip restarted by its own handler
    // could be confused with the finished run.
    std::erase_if(m_running, [](const Running& r) { return progress(r) >= 1; });
    // End handlers may start other clips, remove the object or load a scene.
    const std::string what = "Animator '" + object().name() + "'";
    // Walks a separate list, because a handler that sets a trigger changes m_running.
    for (UiClip* c : ended) {
        // Once a handler has removed the object, the handlers still waiting are skipped.
        if (object().removed()) break;
        c->onEnd.invoke(world().log(), what);
    }
}

} // namespace engine
