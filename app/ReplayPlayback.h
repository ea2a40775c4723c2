#pragma once
// Plays a replay back in a session's world, in the game's own renderer from the chase camera:
// the game scene is built afresh with the random numbers where the round had them, the round
// starts as it did, and every recorded frame runs with its frame time and steering. Only the
// replay's own screen shows (a label, the score, the 1x / 2x button). Nothing is saved while it
// plays: the preferences are a copy in memory, the start-up scene (which counts launches) never
// runs, and when it ends the stored preferences are read back and the game-over screen it was
// watched from comes up again (the title, when it was started from elsewhere).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ObjectRef.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayReturn.h"

namespace engine {
class PreferenceStore;
class UiText;
class World;
}

namespace app {

class ReplayPlayback {
public:
    // Starts the replay: empty, or why it cannot be played (the world has no seeded random
    // source, or no game scene).
    std::string start(engine::World& world, game::Replay replay);
    bool active() const { return m_active; }

    // Runs the next recorded frame in place of the world's frame, or two at double speed
    // (PlayMode::replaySpeed); the back key ends the replay early.
    void runFrames(engine::World& world);
    ~ReplayPlayback();
    // The replay ran out (or was ended): the score of the played-back round, and whether it
    // matched the recorded one (score and crash tile).
    bool finished() const { return m_finished; }
    int score() const { return m_score; }
    bool matched() const { return m_matched; }
    // Back to the game: the stored preferences, the game-over screen the replay was watched from
    // (or the title). Also when ended early.
    void stop(engine::World& world);

private:
    // Finds the game scene's screens, once for each scene built, and the replay screen's texts.
    void findScreens(engine::World& world);
    void findTexts(engine::World& world);
    void hideOtherScreens(engine::World& world);
    void runOne(engine::World& world);
    void conclude(engine::World& world);

    game::Replay m_replay;
    bool m_active = false;
    bool m_finished = false;
    bool m_matched = false;
    int m_score = 0;
    std::size_t m_next = 0;   // the recorded frame run next
    bool m_crashSeen = false;
    glm::ivec2 m_crashTile{0, 0};
    std::unique_ptr<engine::PreferenceStore> m_savedPrefs; // the player's, while the copy is in use
    std::optional<game::ReplayReturn::Screen> m_returnTo;    // the game-over screen it came from
    std::uint64_t m_screensOfLoad = 0;                       // the scene load they were found in
    std::vector<engine::ObjectRef> m_screens;                // every canvas's screens
    engine::ObjectRef m_replayScreen;
    bool m_textsFound = false;
    engine::Ref<engine::UiText> m_scoreText, m_speedText;
};

} // namespace app
