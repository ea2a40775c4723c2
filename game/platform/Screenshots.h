#pragma once
// The editor's screenshot key: O saves "<product>_<w>x<h>_<n>_.png" in the data folder.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class Screenshots : public engine::Component {
public:
    // The number of the next screenshot; starts at 0 for each instance, not persisted.
    int scr_i = 0;

protected:
    void update() override;

private:
    engine::Routine Capture();
};

} // namespace game
