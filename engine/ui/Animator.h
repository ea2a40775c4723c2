#pragma once
// Plays small UI clips on its object when triggers are set: setTrigger("in") starts every clip
// registered under "in". A clip drives one channel - the RectTransform's scale (pop), its
// anchoredPosition (slide), its z rotation (shake) or the object's UiGroup alpha (fade, which
// covers the children too);
// starting a clip cuts off any other clip on the same channel (without its end event).
//
// Slides and pops are relative to base values taken from the rect the first time they are
// needed (so "out" then "in" comes back to the designed place); setBasePosition / setBaseScale
// move them. Clips advance in scaled frame time (they stand still at time scale 0) unless the
// animator uses unscaled time. A disabled animator is frozen where it is and ignores triggers.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiClip.h"

namespace engine {

class Animator : public Component {
public:
    // Registers a clip under a trigger (several may share one) and returns the stored clip, for
    // end handlers. A fade clip gives the object a UiGroup if it has none.
    UiClip& addClip(const std::string& trigger, UiClip clip);
    bool hasTrigger(const std::string& trigger) const;
    // Starts the trigger's clips from their beginning (their first pose applies at once).
    // Unknown triggers are logged once each.
    void setTrigger(const std::string& trigger);
    bool playing() const { return !m_running.empty(); }
    bool playing(const std::string& trigger) const;
    // Stops every clip where it is, without end events.
    void stop() { m_running.clear(); }

    bool unscaledTime() const { return m_unscaled; }
    void setUnscaledTime(bool unscaled) { m_unscaled = unscaled; }
    glm::vec2 basePosition() const;
    void setBasePosition(glm::vec2 p) { m_basePosition = p; }
    glm::vec2 baseScale() const;
    void setBaseScale(glm::vec2 s) { m_baseScale = s; }
    float baseRotation() const;

    // Moves the running clips on by some seconds and fires the end events of those that
    // finished (update calls it with the frame time). Does nothing while disabled.
    void advance(float seconds);

protected:
    void update() override;

private:
    struct Entry { std::string trigger; std::unique_ptr<UiClip> clip; };
    struct Running { std::string trigger; UiClip* clip; float elapsed; };

    void start(const std::string& trigger, UiClip& clip);
    void apply(const UiClip& clip, float progress);
    static float progress(const Running& r);

    std::vector<Entry> m_clips;
    std::vector<Running> m_running;
    std::optional<glm::vec2> m_basePosition;
    std::optional<glm::vec2> m_baseScale;
    std::optional<float> m_baseRotation;
    bool m_unscaled = false;
    std::set<std::string> m_warned; // unknown triggers already logged
    bool m_warnedNoRect = false;
};

} // namespace engine
