#pragma once
// What kind of round the game scene is showing, for the screens and for automation: a round
// played back from a replay, or the title's demo round. Set by the app, which drives both; the
// screens ask for a replay and its speed here.
namespace game {

struct PlayMode {
    static inline bool replaying = false;
    static inline bool demo = false;
    // Asked for by the game-over screen; the app starts the replay before the next frame.
    static inline bool replayRequested = false;
    // Recorded frames shown per frame: 1 or 2.
    static inline int replaySpeed = 1;
    static void reset() {
        replaying = demo = replayRequested = false;
        replaySpeed = 1;
    }
};

} // namespace game
