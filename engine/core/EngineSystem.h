#pragma once
// A part of the engine that takes part in the frame: physics, UI pointer dispatch, rendering,
// audio. Systems are owned by the world and called at fixed points of the frame, in the order
// in which they were added.
#include <cstddef>
#include <filesystem>

namespace engine {

class SceneObject;
class World;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After the platform events of the frame were taken in.
    virtual void beginFrame(World&) {}
    // One fixed physics step, after the components' physics steps: simulate and report contacts.
    virtual void physicsStep(World&, float /*stepSeconds*/) {}
    // UI pointer events (press, release, click), after the physics.
    virtual void pointerEvents(World&) {}
    // Draws the frame.
    virtual void render(World&) {}
    // Writes the frame just rendered to a PNG file; false when this system cannot.
    virtual bool capture(World&, const std::filesystem::path&) { return false; }
    // The same, but the file may be written later, when finishCaptures() asks for it: for
    // captures nothing reads at once (the frame itself is read now). By default it is written at once.
    virtual bool captureInBackground(World& world, const std::filesystem::path& file) { return capture(world, file); }
    // Writes the captures left for later and waits for them: their files are whole on return.
    virtual void finishCaptures(World&) {}
    // An object was removed (it and its descendants are reported one by one).
    virtual void objectRemoved(World&, SceneObject&) {}
    // The system is short of memory: let go of what can be made again when next needed; returns
    // about how many bytes were let go.
    virtual std::size_t trimMemory(World&) { return 0; }
};

} // namespace engine
