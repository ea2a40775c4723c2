#pragma once
// The player's accessibility settings: the steering layout (left-handed, one hand), the
// colour-safe palette, reduced motion, and whether the daily run shows its ghost. Kept in the preferences as 0 or 1 under their keys;
// the world holds the values in use, which every part of the screen that depends on one reads
// (and `revision`, so it can tell a change without comparing all of them).
#include <array>
#include <cstdint>

namespace engine {
class PreferenceStore;
class Log;
class World;
}

namespace game {

class AccessibilitySettings {
public:
    enum class Setting { LeftHanded, OneHand, ColourSafe, ReducedMotion, NoGhost };
    static constexpr std::array<Setting, 5> kAll{Setting::LeftHanded, Setting::OneHand, Setting::ColourSafe,
                                                 Setting::ReducedMotion, Setting::NoGhost};

    // The preference key of each ("left_handed", "one_hand", "colour_safe", "reduced_motion",
    // "no_ghost": the daily run shows no ghost of the day's best).
    static const char* key(Setting s);

    // The values in use in this world (all off until loaded).
    static AccessibilitySettings& of(engine::World& world);

    // Reads every setting from the store. A stored value other than 0 or 1, or one of the wrong
    // type, counts as off and is logged; nothing is written back.
    void load(const engine::PreferenceStore& prefs, engine::Log& log);
    // Changes one setting, stores it and saves the store at once.
    void set(Setting s, bool on, engine::PreferenceStore& prefs);

    bool get(Setting s) const { return m_on[index(s)]; }
    bool leftHanded() const { return get(Setting::LeftHanded); }
    bool oneHand() const { return get(Setting::OneHand); }
    bool colourSafe() const { return get(Setting::ColourSafe); }
    bool reducedMotion() const { return get(Setting::ReducedMotion); }
    // Grows by one at every load or change.
    std::uint32_t revision() const { return m_revision; }

private:
    static std::size_t index(Setting s) { return static_cast<std::size_t>(s); }
    std::array<bool, kAll.size()> m_on{};
    std::uint32_t m_revision = 0;
};

} // namespace game
