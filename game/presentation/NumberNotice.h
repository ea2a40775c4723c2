#pragma once
// A number and the phrase that goes with it ("40" and "to go"), side by side and centred on the
// notice's rect, in the order the language reads them: English "40 TO GO", German "NOCH: 40",
// Japanese "あと 40". The order is taken from the current language's table when the notice
// starts; the pair is centred again whenever either text changes width.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiText.h"

namespace game {

class NumberNotice : public engine::Component {
public:
    engine::Ref<engine::UiText> number;
    engine::Ref<engine::UiText> phrase;
    std::string phrase_id;  // the phrase's key
    float gap = 18;         // canvas units between the two

    // Decided at start: whether the phrase comes first.
    bool phraseFirst() const { return m_phraseFirst; }

protected:
    void onStart() override;
    void update() override;

private:
    bool m_phraseFirst = false;
    float m_widths[2] = {-1, -1};
};

} // namespace game
