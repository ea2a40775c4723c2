#pragma once
// One tile of the arena: picks its variant and whether it is free for spawning.
#include <vector>

#include "engine/core/Component.h"

namespace engine { class SceneObject; }

namespace game {

class Tile : public engine::Component {
public:
    int x = 0;                                // column 0..8
    int z = 0;                                // row 0..8
    std::vector<engine::SceneObject*> tiles;  // variants; entry 0 is plain asphalt (designer)

    // Shows one variant; inner plain tiles tag entry 0 "Asphalt" (free for spawning).
    void SetTile();
};

} // namespace game
