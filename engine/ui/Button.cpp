/*
 * Keeps the ids of the pointers holding the button in m_pointers and turns changes to that list
 * into events and a tint. pointerDown adds an id; pointerUp, cancelPress and releaseAll take ids
 * out. The list and the tint are updated before the handlers run, so a handler that asks held()
 * sees the new state.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"

namespace engine {

void Button::setInteractable(bool interactable) {
    if (interactable == m_interactable) return;
    m_interactable = interactable;
    if (!interactable) releaseAll();
    // releaseAll returns early when nothing is held, so the tint must be set here as well.
    applyTint();
}

void Button::setTints(const ButtonTints& tints) {
    m_tints = tints;
    applyTint();
}

UiImage* Button::graphic() const { return object().getComponent<UiImage>(); }

bool Button::heldBy(int pointer) const {
    return std::find(m_pointers.begin(), m_pointers.end(), pointer) != m_pointers.end();
}

bool Button::canFire() const {
    return m_interactable && isActiveAndEnabled() && !object().removed();
}

void Button::pointerDown(int pointer) {
    if (!canFire() || heldBy(pointer)) return;
    const bool first = m_pointers.empty();
    m_pointers.push_back(pointer);
    applyTint();
    const std::string what = "Button '" + object().name() + "'";
    onPointerDown.invoke(world().log(), what);
    // A handler may have removed, disabled or released the button.
    if (first && heldBy(pointer) && canFire()) onPress.invoke(world().log(), what);
}

void Button::pointerUp(int pointer, bool over) {
    if (!heldBy(pointer)) return;
    // With pointers 1 and 2 down, lifting 1 leaves the button held: no onRelease, but still a
    // click if it went up over the button. Lifting 2 then fires onRelease.
    const bool last = drop(pointer);
    applyTint();
    const std::string what = "Button '" + object().name() + "'";
    if (last) onRelease.invoke(world().log(), what);
    // canFire is asked after onRelease, so a release handler that disables the button also
    // suppresses the click.
    if (over && canFire()) onClick.invoke(world().log(), what);
}

void Button::cancelPress(int pointer) {
    if (!heldBy(pointer)) return;
    const bool last = drop(pointer);
    applyTint();
    if (last) onRelease.invoke(world().log(), "Button '" + object().name() + "'");
}

void Button::releaseAll() {
    if (m_pointers.empty()) return;
    m_pointers.clear();
    applyTint();
    onRelease.invoke(world().log(), "Button '" + object().name() + "'");
}

void Button::onDeactivate() {
    // Also on removal and scene loads, so held controls (steering) always hear the release.
    releaseAll();
}

bool Button::drop(int pointer) {
    m_pointers.erase(std::remove(m_pointers.begin(), m_pointers.end(), pointer), m_pointers.end());
    return m_pointers.empty();
}

void Button::applyTint() {
    UiImage* g = graphic();
    if (!g) return;
    g->setStateTint(!m_interactable ? m_tints.disabled : held() ? m_tints.pressed : m_tints.normal);
}

} // namespace engine
