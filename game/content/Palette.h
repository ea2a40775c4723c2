/*
 * Gives the code that builds and tints the game's models one shared table of RGBA constants,
 * grouped by what they paint. Being inline constexpr, they are fixed at compile time and can be
 * included anywhere without clashing definitions or start-up order. Every alpha is 1, so a
 * see-through look has to come from elsewhere. The hex and house wall colours are arrays sized by
 * their initialisers, so code that picks from them should take the length from the array. kSky is
 * a hand-copied value with no link to the camera's, so the two have to be changed together.
 */
#pragma once
// The colours of the game's 3D content. Meshes carry them as vertex colours; the sun multiplies
// them by 0.45 (shade) up to about 1.1 (full sun), so base colours stay below ~0.92 to keep
// their hue in the light.
#include <glm/vec4.hpp>

namespace game::content::palette {

using Colour = glm::vec4;

// ---- Shared car parts.
inline constexpr Colour kTyre{0.13f, 0.13f, 0.15f, 1};
inline constexpr Colour kHub{0.78f, 0.80f, 0.84f, 1};
inline constexpr Colour kGlass{0.20f, 0.30f, 0.42f, 1};
// Exactly 0.02 above kHub in every channel, so the two read as the same metal; the blue lean keeps
// these greys cool.
inline constexpr Colour kChrome{0.80f, 0.82f, 0.86f, 1};
inline constexpr Colour kBumper{0.30f, 0.31f, 0.34f, 1};
inline constexpr Colour kHeadlight{1.00f, 0.96f, 0.72f, 1};
inline constexpr Colour kTailLight{0.92f, 0.12f, 0.12f, 1};
inline constexpr Colour kUnderside{0.18f, 0.18f, 0.20f, 1};
// Not pure black: light multiplies the colour, and a zero channel would stay zero however strong
// the sun, flattening the shape.
inline constexpr Colour kBlack{0.10f, 0.10f, 0.11f, 1};
// The brightness limit in numbers: 0.92 in full sun gives 0.92 * 1.1, about 1.01, and in shade
// 0.92 * 0.45, about 0.41.
inline constexpr Colour kWhite{0.92f, 0.92f, 0.90f, 1};

// ---- Little figures.
inline constexpr Colour kSkin{0.96f, 0.76f, 0.58f, 1};
inline constexpr Colour kSkinDark{0.62f, 0.42f, 0.28f, 1};
inline constexpr Colour kTrousers{0.22f, 0.26f, 0.42f, 1};
inline constexpr Colour kHair{0.30f, 0.20f, 0.12f, 1};

// ---- Car bodies, one clear hue each.
inline constexpr Colour kTaxiYellow{1.00f, 0.80f, 0.08f, 1};
inline constexpr Colour kPoliceWhite{0.92f, 0.93f, 0.95f, 1};
inline constexpr Colour kPoliceBlue{0.10f, 0.28f, 0.78f, 1};
inline constexpr Colour kSirenRed{1.00f, 0.15f, 0.15f, 1};
// Much lighter than kPoliceBlue, with blue at 1.00 against 0.78, so the lamp stands out from the
// paint.
inline constexpr Colour kSirenBlue{0.15f, 0.45f, 1.00f, 1};
inline constexpr Colour kFireRed{0.88f, 0.12f, 0.10f, 1};
inline constexpr Colour kHelmetYellow{1.00f, 0.84f, 0.10f, 1};
inline constexpr Colour kBusTeal{0.05f, 0.62f, 0.66f, 1};
inline constexpr Colour kBusRoof{0.90f, 0.92f, 0.90f, 1};
inline constexpr Colour kSportsOrange{1.00f, 0.44f, 0.05f, 1};
inline constexpr Colour kPickupBlue{0.18f, 0.46f, 0.92f, 1};
inline constexpr Colour kWood{0.72f, 0.48f, 0.24f, 1};
inline constexpr Colour kWoodDark{0.52f, 0.32f, 0.15f, 1};
inline constexpr Colour kBarrel{0.20f, 0.62f, 0.28f, 1};
inline constexpr Colour kIceCreamPink{1.00f, 0.66f, 0.78f, 1};
inline constexpr Colour kIceCreamMint{0.62f, 0.92f, 0.80f, 1};
inline constexpr Colour kWaffle{0.86f, 0.62f, 0.30f, 1};
inline constexpr Colour kScoopVanilla{1.00f, 0.95f, 0.80f, 1};
inline constexpr Colour kScoopChocolate{0.50f, 0.30f, 0.18f, 1};
inline constexpr Colour kMixerPurple{0.50f, 0.30f, 0.86f, 1};
inline constexpr Colour kMixerDrum{0.86f, 0.87f, 0.88f, 1};
inline constexpr Colour kOlive{0.40f, 0.46f, 0.22f, 1};
// About 0.7 of kOlive in each channel, which darkens it and keeps the hue; change the two
// together.
inline constexpr Colour kOliveDark{0.28f, 0.33f, 0.16f, 1};
inline constexpr Colour kCanvas{0.62f, 0.58f, 0.40f, 1};
inline constexpr Colour kTractorGreen{0.22f, 0.66f, 0.22f, 1};
inline constexpr Colour kTractorRim{1.00f, 0.82f, 0.10f, 1};
inline constexpr Colour kHay{0.96f, 0.82f, 0.38f, 1};

// ---- Arena.
inline constexpr Colour kAsphalt{0.30f, 0.30f, 0.32f, 1};
// Roughly 0.8 of kAsphalt, so the side stays darker than the top even under equal light.
inline constexpr Colour kAsphaltSide{0.24f, 0.24f, 0.26f, 1};
inline constexpr Colour kMarking{0.90f, 0.90f, 0.84f, 1};
// Lies near the middle between kAsphalt (0.30) and kMarking (0.90), so tile joints show without
// competing with the markings.
inline constexpr Colour kTileLine{0.58f, 0.58f, 0.56f, 1};
// The darkest colour in this table, below kBlack; kPitWall is about twice as bright, which keeps
// the wall distinct from the pit.
inline constexpr Colour kPit{0.08f, 0.08f, 0.10f, 1};
inline constexpr Colour kPitWall{0.16f, 0.16f, 0.18f, 1};
inline constexpr Colour kHazardYellow{1.00f, 0.80f, 0.10f, 1};
inline constexpr Colour kGold{1.00f, 0.80f, 0.18f, 1};
// Not an even darkening of kGold: red falls to 0.86 of it but blue to a third, which shifts the
// shade towards orange.
inline constexpr Colour kGoldDeep{0.86f, 0.56f, 0.06f, 1};
// The spinning hex pieces, one colour each (tints of a white mesh).
inline constexpr Colour kHexColours[] = {
    {1.00f, 0.36f, 0.62f, 1}, {0.20f, 0.78f, 0.95f, 1}, {0.62f, 0.40f, 1.00f, 1},
    {0.45f, 0.90f, 0.30f, 1}, {1.00f, 0.55f, 0.15f, 1},
};

// ---- Pickups.
inline constexpr Colour kNoteGreen{0.36f, 0.74f, 0.36f, 1};
inline constexpr Colour kNoteLight{0.70f, 0.92f, 0.62f, 1};
// Green stays the strongest channel in all three note shades, so light and dark parts still read
// as one hue.
inline constexpr Colour kNoteDark{0.14f, 0.46f, 0.22f, 1};
inline constexpr Colour kScissorsRed{0.92f, 0.14f, 0.16f, 1};
inline constexpr Colour kSteel{0.82f, 0.84f, 0.88f, 1};
inline constexpr Colour kSteelDark{0.55f, 0.57f, 0.62f, 1};

// ---- Surroundings.
// The sky: the same as engine::Camera's default clear colour, which the fog fades into.
inline constexpr Colour kSky{0.53f, 0.74f, 0.92f, 1};
inline constexpr Colour kGrass{0.42f, 0.74f, 0.30f, 1};
inline constexpr Colour kGrassDark{0.32f, 0.62f, 0.24f, 1};
inline constexpr Colour kField{0.86f, 0.80f, 0.36f, 1};
inline constexpr Colour kFieldGreen{0.56f, 0.82f, 0.34f, 1};
inline constexpr Colour kWater{0.22f, 0.58f, 0.90f, 1};
inline constexpr Colour kSand{0.94f, 0.86f, 0.62f, 1};
inline constexpr Colour kRockTop{0.80f, 0.66f, 0.48f, 1};
inline constexpr Colour kRock{0.70f, 0.54f, 0.40f, 1};
// Last of three steps down from kRockTop, with red going 0.80, 0.70, 0.58; keep that order when
// retuning one of them.
inline constexpr Colour kRockDeep{0.58f, 0.44f, 0.34f, 1};
inline constexpr Colour kKerbRed{0.90f, 0.18f, 0.16f, 1};
inline constexpr Colour kKerbWhite{0.94f, 0.94f, 0.92f, 1};
inline constexpr Colour kLeaf{0.24f, 0.62f, 0.26f, 1};
inline constexpr Colour kLeafLight{0.44f, 0.76f, 0.28f, 1};
inline constexpr Colour kTrunk{0.50f, 0.34f, 0.20f, 1};
inline constexpr Colour kHouseWalls[] = {
    {0.98f, 0.92f, 0.80f, 1}, {0.96f, 0.80f, 0.70f, 1}, {0.82f, 0.90f, 0.96f, 1}, {0.98f, 0.96f, 0.94f, 1},
};
inline constexpr Colour kRoofRed{0.84f, 0.30f, 0.22f, 1};
inline constexpr Colour kRoofBlue{0.30f, 0.44f, 0.72f, 1};

} // namespace game::content::palette
