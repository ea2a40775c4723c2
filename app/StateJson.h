#pragma once
// The state object of the control channel: what automation reads of the running game, as JSON.
//
// Numbers are rounded to fixed decimals (positions and volumes 4, headings 2) so that the same
// run always prints the same text. Headings are degrees 0..360, clockwise seen from above, 0
// along +z. Taking the state consumes the log lines written since the previous one.
#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine { class World; }

namespace app {

// ui lists every object under a canvas in hierarchy order (name, active, rect [x, y, w, h] in
// window pixels from the top-left as drawn; text, interactable and image - the picture's name,
// or null for a plain rectangle - where the object has them). game adds to the controller's
// counters the free gift's free_gift_no and next_fg_time (the stored packed text, null while no
// gift is scheduled), the awards' to_be_awarded, the language, and replaying and demo (a round
// played back from a replay, the title's demo round).
//
// focused: true marks the button the keyboard and controller act on (none while they steer).
//
// The whole state: frame, scene, time_scale, ui, game, player, followers, objects, prefs, audio,
// platform, log. Parts the loaded scene does not have (no game controller, no player) are null.
nlohmann::ordered_json describeState(engine::World& world);

// A value rounded to a number of decimals, without a negative zero.
double roundedTo(double value, int decimals);
// A position as [x, y, z] with 4 decimals.
nlohmann::ordered_json positionJson(const glm::vec3& p);
// The heading of a rotation in degrees 0..360 (clockwise seen from above, 0 along +z).
double headingDegrees(const glm::quat& rotation);

} // namespace app
