// Routine: a resumable piece of behaviour written as a C++20 coroutine.
//
//   Routine Reset() { co_await Seconds(waitTime); ... }
//   StartRoutine(Reset());
//
// Waits: NextFrame(), Seconds(t) (game time), RealSeconds(t), NextPhysicsStep(), EndOfFrame(),
// Until(predicate), or `co_await` another Routine (it runs at once; the caller goes on when it ends).
// Routines belong to a component and are stepped by the engine's RoutineScheduler at fixed moments of the
// frame. The scheduler never allocates while routines wait; a routine's frame is taken from the routine
// frame pool when it starts and given back when it ends.
#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

#include "engine/core/RoutineFramePool.h"

namespace ty {

struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        // Frames come from the routine frame pool (engine/core/RoutineFramePool.h), not the heap.
        static void* operator new(std::size_t size) { return RoutineFramePool::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFramePool::Give(frame, size);
        }
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return bool(handle_); }
    // Gives the coroutine up to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the caller.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
        handle_.promise().continuation = caller;
        return handle_;
    }
    void await_resume() const noexcept {}

  private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, PhysicsStep, EndOfFrame, Until };

// Registers the suspended coroutine `h` with the running engine's scheduler.
void ScheduleWait(std::coroutine_handle<> h, WaitKind kind, double seconds, bool (*test)(void*),
                  void* context);

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { ScheduleWait(h, kind, seconds, nullptr, nullptr); }
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame};
}
inline WaitAwaiter Seconds(double s) {
    return {WaitKind::GameSeconds, s};
}
inline WaitAwaiter RealSeconds(double s) {
    return {WaitKind::RealSeconds, s};
}
inline WaitAwaiter NextPhysicsStep() {
    return {WaitKind::PhysicsStep};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame};
}

// The predicate lives in the awaiter, inside the waiting coroutine's frame: waiting allocates nothing.
template <typename Predicate>
struct UntilAwaiter {
    Predicate predicate;
    bool await_ready() { return predicate(); }
    void await_suspend(std::coroutine_handle<> h) {
        ScheduleWait(
            h, WaitKind::Until, 0.0, [](void* p) { return (*static_cast<Predicate*>(p))(); }, &predicate);
    }
    void await_resume() const noexcept {}
};

template <typename Predicate>
UntilAwaiter<Predicate> Until(Predicate predicate) {
    return {std::move(predicate)};
}

}  // namespace ty
