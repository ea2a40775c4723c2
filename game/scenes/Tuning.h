#pragma once
// Every designer value of the game's scenes, in one place.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace game::tuning {

// Physics runs at 50 steps a second; the player's car counts 51 steps a window (the window's
// closing step is not counted), so each place in the chain lies 25 samples = 0.5 s behind.
inline constexpr float kPhysicsStep = 0.02f;

// The player's car. At 4 units a second a car 0.5 s behind is 2 units (one tile) behind.
inline constexpr float kForwardSpeed = 4.0f;
// 2.8 rad/s gives a turning circle 2.9 units across: a U-turn fits in one and a half tiles.
inline constexpr float kTurnSpeed = 2.8f;
inline constexpr float kCrashUpSpeed = 8.0f;
// 25 samples per place: 5200 samples replay 208 places, more than the arena can hold.
inline constexpr int kBufferSize = 5200;
inline constexpr glm::vec3 kPlayerStart{0.0f, 0.0f, 0.0f};   // the centre tile, never free
inline constexpr glm::vec3 kPlayerCollider{0.9f, 0.7f, 1.5f};
inline constexpr glm::vec3 kPlayerColliderCentre{0.0f, 0.35f, 0.0f};
inline constexpr float kPlayerMass = 1.0f;

// Loose and adopted cars: their trigger box.
inline constexpr glm::vec3 kFollowerTrigger{0.8f, 0.8f, 1.3f};
inline constexpr glm::vec3 kFollowerTriggerCentre{0.0f, 0.4f, 0.0f};
// Models a loose car can show (indices into the car models).
inline constexpr int kLooseModels[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// Scissors: possible once the chain is longer than 5 cars, on a quarter of the growths, and
// they cut 3 cars. The cut never exceeds the chain (3 <= 5 + 1).
inline constexpr int kScissorsIfLongerThan = 5;
inline constexpr float kScissorsProbability = 0.25f;
inline constexpr int kScissorsCutAmount = 3;
static_assert(kScissorsCutAmount <= kScissorsIfLongerThan + 1, "a cut must never empty the chain below 0");

// The camera looks down at about 61 degrees from behind. At 32.4 units from the ground point
// under the car, a 52-degree view shows 14.2 units (seven tiles) across in portrait at 9:20
// (8.9 tiles at 9:16), so a long chain and the next loose car are mostly in view.
inline constexpr glm::vec3 kCameraOffset{0.0f, 28.5f, -15.5f};
inline constexpr float kCameraFov = 52.0f;
// Fog starts beyond the arena's far corner and hides the end of the far ground.
inline constexpr float kFogStart = 45.0f;
inline constexpr float kFogEnd = 120.0f;

// A car that leaves the floor is seen to tip nose-down about the edge, this far in this long,
// and to drop, until the falling sensor below ends the round.
inline constexpr float kTipPitch = 70.0f;
inline constexpr float kTipSeconds = 0.35f;

// The falling sensor: a trigger just under the arena's surface, so a car that leaves the arena
// (or drives into a hole) ends the round within a second.
inline constexpr glm::vec3 kSensorCentre{0.0f, -1.15f, 0.0f};
inline constexpr glm::vec3 kSensorSize{80.0f, 2.0f, 80.0f};

// The sun.
inline constexpr glm::vec3 kSunEuler{55.0f, 35.0f, 0.0f};

// The car's blob shadow, offset away from the sun in world axes.
inline constexpr glm::vec3 kCarShadowOffset{0.12f, 0.02f, -0.08f};

// The banner advertisement's height at the bottom of the screen (a 50 dp banner on a phone
// about 410 dp wide, in canvas units): the steering buttons stand above it.
inline constexpr float kBannerReserve = 140.0f;
// The desktop build has a keyboard: the hint names its keys.
inline constexpr bool kShowKeyboardKeys = true;

// The consent popup's privacy-policy page.
inline constexpr const char* kPrivacyPolicyUrl = "https://quorvane.example/privacy";

// The shared message: "<text1> <score> <text2> Get it from: <url>".
inline constexpr const char* kShareSubject = "Quorvane";
inline constexpr const char* kShareText1 = "I collected";
inline constexpr const char* kShareText2 = "cars in Quorvane!";
inline constexpr const char* kGameUrl = "https://quorvane.example/get";

// The shop: every car costs the same. A draw (100) picks at random; choosing a particular car
// costs two and a half draws, about ten good rounds of banknotes.
inline constexpr int kCarPrice = 250;
inline constexpr bool kItemsForInGameMoney = true;

// The free gift: the first is due at once, then after 5 minutes, 30 minutes, and every two
// hours from then on.
inline constexpr int kFreeGiftWaits[] = {5, 30, 120};

// Awards for rating the game, sharing a screenshot and visiting the game's page.
inline constexpr int kAwardRate = 50;
inline constexpr int kAwardShare = 50;
inline constexpr int kAwardVisit = 50;
inline constexpr const char* kGameWebPageUrl = "https://quorvane.example/";

// The title's demo: it starts after this long with nothing pressed, plays at this share of the
// volume, and goes back to the title this long after its crash.
inline constexpr float kDemoIdleSeconds = 30.0f;
inline constexpr float kDemoVolume = 0.5f;
inline constexpr float kDemoAfterCrashSeconds = 2.0f;

} // namespace game::tuning
