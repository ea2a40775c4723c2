#pragma once
// A text that shows the latest award paid ("+ " and the amount) once the award named like its
// object has been used.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiText.h"

namespace game {

class AwardConfirm : public engine::Component {
public:
    engine::Ref<engine::UiText> t_award;

protected:
    void onActivate() override;
};

} // namespace game
