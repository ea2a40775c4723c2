#pragma once
// The engine's showcase scene: lit, shadowed meshes, a camera, a button that plays a tone and
// texts in the scripts of all ten languages.
namespace engine { class World; }

namespace app {

inline constexpr const char* kShowcaseScene = "showcase";

void registerShowcase(engine::World& world);

} // namespace app
