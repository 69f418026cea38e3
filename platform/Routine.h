// Routines that span frames, as C++20 coroutines.
//
//   Routine Fade() { while (...) { step(); co_await NextFrame{}; } }
//   component.StartCoroutine(Fade());
//
// Starting a routine runs its first step at once, inside the call that starts it. It then resumes
// once per frame, after the per-frame calls, when what it awaits is due. A routine belongs to the
// component that started it and ends when that component's object is switched off or destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CoroutineCompat.h"

namespace Platform {

class Component;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        enum class Wait { None, NextFrame, Seconds };
        Wait wait = Wait::None;
        double resumeAt = 0.0;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives the frame to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// co_await NextFrame{}: resume in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::promise_type::Wait::NextFrame; }
    void await_resume() const noexcept {}
};

// co_await WaitForSeconds{s}: resume in the first routine pass at least s seconds of frame time later.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

using RoutineId = std::uint64_t;

// Owned by the engine; runs every started routine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopOwnedBy(const Component* owner);
    // Resumes every routine that is due at time `now`; a routine that already stepped in this frame
    // (started during it, in the pass or before it) waits for the next one.
    void ResumeDue(double now);
    std::size_t RunningCount() const;
    bool IsRunning(RoutineId id) const;

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        bool stopped = false;
        bool resuming = false;
        // A routine that stepped in this frame (started during Update, say) waits for the next one.
        std::uint64_t steppedInFrame = 0;
    };
    void Step(Entry& e);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace Platform
