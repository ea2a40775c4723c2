#pragma once
// The game's small UI pictures, drawn by code once per process: white shapes on a transparent
// ground (tinted by the image that shows them), smooth-edged.
#include "engine/render/Image.h"

namespace game::icons {

// A solid arrow head pointing right (+x), for the edge arrow.
const engine::Sprite& arrow();
// A thick chevron pointing right, for the steering buttons (turn the image to point left).
const engine::Sprite& chevron();
// A ring with soft edges, for the loose car's marker and the join burst.
const engine::Sprite& ring();
// A loudspeaker, alone (sound off: with a cross), with one wave (effects) and two waves (music).
const engine::Sprite& speakerOff();
const engine::Sprite& speakerEffects();
const engine::Sprite& speakerMusic();
// A note, for "effects + music".
const engine::Sprite& note();
// A cross and a tick.
const engine::Sprite& cross();
const engine::Sprite& tick();
// The edge of a cliff with an arrow going down past it ("don't fall off").
const engine::Sprite& fallOff();
// A five-pointed star.
const engine::Sprite& star();
// A cog wheel with a hole, for the settings button.
const engine::Sprite& gear();
// A ring broken into twelve dashes, for the marks under the chain's cars.
const engine::Sprite& dashedRing();
// The outline of a square standing on its corner, for the marks under the pickups.
const engine::Sprite& diamondFrame();

} // namespace game::icons
