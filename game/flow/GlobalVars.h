#pragma once
// Values that outlive scene loads and last as long as the process.
#include <string>

namespace game {

struct GlobalVars {
    GlobalVars() = delete;

    static inline int launches = 0;            // launch number of this process (1 on the first launch)
    static inline std::string sounds = "music"; // sound mode: "off", "sfx_only" or "music"
    static inline std::string language;          // name of the current language
    static inline int award = 0;

    // Back to the starting values; for tests, which run many "launches" in one process.
    static void reset() {
        launches = 0;
        sounds = "music";
        language.clear();
        award = 0;
    }
};

} // namespace game
