/*
 * Collects the audio sources under the manager's object into a static list, which the static play
 * calls search by object name after checking the sound mode.
 */
#include "game/presentation/SoundManager.h"

#include "engine/core/SceneObject.h"
#include "game/flow/GlobalVars.h"

namespace game {

void SoundManager::onStart() {
    std::vector<engine::Ref<engine::AudioSource>> list;
    for (auto* s : object().getComponentsInChildren<engine::AudioSource>()) list.emplace_back(s);
    // Replaces the previous manager's list instead of adding to it.
    sounds = std::move(list);
}

void SoundManager::start(const std::string& str, const float* pitch) {
    // Sources of a scene that has been replaced read as null and are passed over.
    for (auto& ref : sounds) {
        auto* s = ref.get();
        if (!s || s->object().name() != str) continue;
        // A null pitch leaves the source's own setting alone.
        if (pitch) s->setPitch(*pitch);
        s->play();
    }
}

void SoundManager::Play(const std::string& str) {
    if (GlobalVars::sounds == "off") return;
    start(str, nullptr);
}

void SoundManager::Play(const std::string& str, float pitch) {
    if (GlobalVars::sounds == "off") return;
    start(str, &pitch);
}

void SoundManager::StartMusic(const std::string& str) {
    // Stricter than Play: in "sfx_only" effects still start but music does not.
    if (GlobalVars::sounds != "music") return;
    start(str, nullptr);
}

} // namespace game
