#pragma once
// Fade-outs of a UI image (FadeColorAlpha) or a UI text (FadeTextAlpha) on the component's own
// object, during play only: they advance while the running screen is shown and the how-to-play
// hint is not, over fade_time seconds of scaled time, and then deactivate their object. A fade
// runs once per life: shown again after it ended, the object ends at once at the next advance.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace game {

class FadeAlphaBase : public engine::Component {
public:
    glm::vec4 clr_start{1, 1, 1, 1};
    glm::vec4 clr_end{1, 1, 1, 0};
    float fade_time = 1;
    float perc = 0;
    float timer = 0;

protected:
    void onStart() override;
    void update() override;
    // The target's colour (false when the object has no target).
    virtual bool targetColour(glm::vec4& c) const = 0;
    virtual void setTargetColour(glm::vec4 c) = 0;
};

class FadeColorAlpha final : public FadeAlphaBase {
protected:
    bool targetColour(glm::vec4& c) const override;
    void setTargetColour(glm::vec4 c) override;
};

class FadeTextAlpha final : public FadeAlphaBase {
protected:
    bool targetColour(glm::vec4& c) const override;
    void setTargetColour(glm::vec4 c) override;
};

} // namespace game
