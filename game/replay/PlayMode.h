#pragma once
// What kind of round the game scene is showing, for the screens and for automation: a round
// played back from a replay, or the title's demo round. Set by the app shell, which drives both;
// the screens ask for a replay and its speed here. One per world.
#include "game/replay/ReplayFile.h"

namespace engine { class World; }

namespace game {

struct PlayMode {
    bool replaying = false;
    bool demo = false;
    // Asked for by the game-over screen; the shell starts the replay before the next frame.
    bool replayRequested = false;
    // Recorded frames shown per frame: 1 or 2.
    int replaySpeed = 1;
    // The ghost the played-back round raced against (empty: it had none); the scene shows it
    // as the round did.
    GhostTrack replayGhost;

    static PlayMode& of(engine::World& world);
};

} // namespace game
