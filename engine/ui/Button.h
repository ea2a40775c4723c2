#pragma once
// A pressable button. Its graphic is the UiImage on the same object, tinted by state.
//
//   onPointerDown - every pointer that goes down on the button
//   onPress       - the button became held (its first pointer went down on it)
//   onRelease     - the button stopped being held: its last pointer went up, wherever that
//                   was; or the press was taken over by a scroll drag; or the button was
//                   deactivated, disabled, removed or made non-interactable while held
//   onClick       - after onRelease, when the pointer went up over the button it went down on
//
// Several pointers may hold one button; several buttons may be held at once (one finger each).
// A non-interactable button still takes hits, so it blocks what lies below, but fires nothing.
// The UI system drives the pointer calls below from the frame's pointer events.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/EventList.h"

namespace engine {

class UiImage;

struct ButtonTints {
    glm::vec4 normal{1, 1, 1, 1};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component {
public:
    EventList onClick;
    EventList onPress;
    EventList onRelease;
    EventList onPointerDown;

    bool interactable() const { return m_interactable; }
    // Turning it off while held releases it (onRelease, no click).
    void setInteractable(bool interactable);
    const ButtonTints& tints() const { return m_tints; }
    void setTints(const ButtonTints& tints);
    // Whether the keyboard and controller focus may rest on it (UiFocus); off for buttons that
    // only make sense held, such as steering.
    bool focusable() const { return m_focusable; }
    void setFocusable(bool focusable) { m_focusable = focusable; }
    // Where the focus goes first when a screen comes up (else the first button on show).
    bool focusPreferred() const { return m_focusPreferred; }
    void setFocusPreferred(bool preferred) { m_focusPreferred = preferred; }
    // The UiImage on the same object, or nullptr.
    UiImage* graphic() const;

    // Held by at least one pointer.
    bool held() const { return !m_pointers.empty(); }
    bool heldBy(int pointer) const;

    // ---- Driven by the UI system.
    // A pointer went down on the button.
    void pointerDown(int pointer);
    // A pointer that went down on it went up; `over` tells whether it went up over the button.
    void pointerUp(int pointer, bool over);
    // The pointer's press ends without a click (a scroll drag took it over).
    void cancelPress(int pointer);
    // Every press ends without a click.
    void releaseAll();

protected:
    void onStart() override { applyTint(); }
    void onActivate() override { applyTint(); }
    void onDeactivate() override;

private:
    void applyTint();
    // Removes the pointer; true when that made the button stop being held.
    bool drop(int pointer);
    bool canFire() const;

    ButtonTints m_tints;
    bool m_interactable = true;
    bool m_focusable = true;
    bool m_focusPreferred = false;
    std::vector<int> m_pointers;
};

} // namespace engine
