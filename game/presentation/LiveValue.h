#pragma once
// Small components that show a value read from the game every frame: a whole number in a text
// (rewritten only when it changes), and a bar filled to a fraction.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace game {

// On a UiText: shows `value()` in decimal.
class LiveNumber : public engine::Component {
public:
    std::function<int()> value;

protected:
    void onStart() override { Refresh(); }
    void update() override { Refresh(); }

private:
    void Refresh();
    bool m_shown = false;
    int m_last = 0;
};

// On the bar's object: sizes the `fill` rect (pinned at the bar's left) to `value()` (0..1) of
// the bar's width.
class LiveBar : public engine::Component {
public:
    std::function<float()> value;
    engine::Ref<engine::RectTransform> fill;

protected:
    void onStart() override { Refresh(); }
    void update() override { Refresh(); }

private:
    void Refresh();
};

} // namespace game
