#pragma once
// Lays out the 9 x 9 arena of tiles as children of its object.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace game {

class CreateScenery : public engine::Component {
public:
    engine::Template tile;   // the tile to clone; carries a Tile (designer)
    glm::vec3 pos{0.0f};     // local position of the tile being placed

protected:
    void onStart() override;
};

} // namespace game
