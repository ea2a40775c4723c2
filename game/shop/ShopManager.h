#pragma once
// Keeps the shop rows that were locked when they started: the candidates of the new-car draw.
// A rebuild of the shop list empties it first.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class ShopManager : public engine::Component {
public:
    std::vector<engine::ObjectRef> locked_items;

    void ChooseItem() {}
};

} // namespace game
