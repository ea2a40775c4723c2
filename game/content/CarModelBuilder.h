#pragma once
// Builds a car model into its object when the object is first activated (see
// buildCarModelShell): a car that carries every model but shows one builds only that one, and a
// change of car builds the new one when it is shown.
#include "engine/core/Component.h"
#include "game/content/CarModels.h"

namespace game::content {

class CarModelBuilder : public engine::Component {
public:
    int index = 0;
    CarUse use = CarUse::Loose;
    bool built() const { return m_built; }

protected:
    void onCreate() override;

private:
    bool m_built = false;
};

} // namespace game::content
