#pragma once
// Diagnostic: once a second, moves the next car that was on the arena at the start to the origin.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class TestRender : public engine::Component {
public:
    std::vector<engine::ObjectRef> obs;
    int i = 0;
    float timer = 1;

protected:
    void onStart() override;
    void update() override;
};

} // namespace game
