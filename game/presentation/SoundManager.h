#pragma once
// Plays the game's sounds by name: audio sources on the manager's object and its descendants.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class SoundManager : public engine::Component {
public:
    // The sources of the newest manager, in the order collected (process-long).
    static inline std::vector<engine::Ref<engine::AudioSource>> sounds;

    // Starts every collected source of that name, unless the sound mode is "off".
    static void Play(const std::string& str);
    // The same, setting each matching source's pitch first.
    static void Play(const std::string& str, float pitch);
    // Starts every collected source of that name, only in the sound mode "music".
    static void StartMusic(const std::string& str);

protected:
    void onStart() override;

private:
    static void start(const std::string& str, const float* pitch);
};

} // namespace game
