#pragma once
// Resumable routines: C++20 coroutines owned by a component and stepped by the world.
//
//   Routine blink() { for (;;) { show(); co_await seconds(0.5f); hide(); co_await nextFrame(); } }
//   startRoutine(blink());
//
// Starting a routine runs its first step at once. A routine ends with its component's object.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

// What a suspended routine waits for.
enum class Wait { None, NextFrame, EndOfFrame, Seconds };

struct NextFrameAwait { };
struct EndOfFrameAwait { };
struct SecondsAwait { float seconds; };

inline NextFrameAwait nextFrame() { return {}; }
inline EndOfFrameAwait endOfFrame() { return {}; }
// A delay in scaled seconds: it stands still while the time scale is 0.
inline SecondsAwait seconds(float s) { return {s}; }

class Routine {
public:
    struct promise_type {
        Wait wait = Wait::None;
        float remaining = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept { wait = Wait::None; }
        void unhandled_exception() noexcept { error = std::current_exception(); wait = Wait::None; }

        auto await_transform(NextFrameAwait) noexcept { wait = Wait::NextFrame; return std::suspend_always{}; }
        auto await_transform(EndOfFrameAwait) noexcept { wait = Wait::EndOfFrame; return std::suspend_always{}; }
        auto await_transform(SecondsAwait s) noexcept { wait = Wait::Seconds; remaining = s.seconds; return std::suspend_always{}; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept { reset(); m_handle = std::exchange(o.m_handle, {}); return *this; }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }
    // Runs the routine to its next suspension; rethrows what it threw.
    void resume();
    Wait waitingFor() const { return m_handle ? m_handle.promise().wait : Wait::None; }
    // Counts a scaled delay down; true once it has run out.
    bool countDown(float scaledSeconds);
    // The first frame in which the world may resume it (set by the world at each suspension).
    std::uint64_t readyFrame = 0;

private:
    explicit Routine(Handle h) : m_handle(h) {}
    void reset() { if (m_handle) { m_handle.destroy(); m_handle = {}; } }
    Handle m_handle{};
};

} // namespace engine
