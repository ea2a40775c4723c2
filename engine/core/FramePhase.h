#pragma once
// The order of one frame. The world runs the phases in this order; the component scheduler
// says which components take part in which phase, and the engine systems have one hook each
// for the phases they take part in.
#include <array>

namespace engine {

enum class FramePhase {
    Idle,        // between frames
    Input,       // platform events become this frame's input; resume notices go out
    FixedSteps,  // whole fixed steps of the scaled frame time: components', then the systems'
    Pointer,     // pending starts; UI pointer events (press, release, click)
    Update,      // every active component's per-frame update, in creation order
    Routines,    // routines waiting for the next frame or a delay resume
    Render,      // the frame is drawn
    EndOfFrame,  // routines waiting for the end of the frame; captures of the drawn frame
    Cleanup,     // removals take effect; a scene load asked for during the frame happens
};

// The phases of a frame, in the order they run.
inline constexpr std::array<FramePhase, 8> kFrameOrder{
    FramePhase::Input,    FramePhase::FixedSteps, FramePhase::Pointer,    FramePhase::Update,
    FramePhase::Routines, FramePhase::Render,     FramePhase::EndOfFrame, FramePhase::Cleanup,
};

} // namespace engine
