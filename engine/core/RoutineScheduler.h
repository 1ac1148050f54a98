// RoutineScheduler: owns running routines and resumes them at their moments of the frame.
//
// Each started routine takes a slot with a generation; waits record (slot, generation), so a routine that
// was stopped while waiting is simply skipped. A wait also records the frame or physics step it began in
// and is resumed only once that index has moved on: a routine started in OnFrame that waits for the next
// frame, or one started in OnPhysicsStep or a contact that waits for the next step, never runs again in
// the same frame or step. Wait lists are swapped out before they are resumed, so a routine that waits
// again lands in the next round. Lists keep their capacity: waiting allocates nothing in the steady state.
#pragma once

#include <cstddef>
#include <cstdint>

#include <coroutine>
#include <vector>

#include "engine/core/Routine.h"

namespace ty {

class Component;

class RoutineScheduler {
  public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    // Running, and started by `owner`.
    bool IsRunning(RoutineHandle handle, const Component& owner) const;
    size_t RunningCount() const { return running_; }

    void Wait(std::coroutine_handle<> h, WaitKind kind, double seconds, bool (*test)(void*), void* context);

    // Called by the engine at the moments of the frame.
    // `stepIndex` / `frameIndex` name the step or frame being run (Time::PhysicsStepIndex / FrameIndex).
    void ResumePhysicsStep(uint64_t stepIndex);
    void ResumeFrame(uint64_t frameIndex, double gameNow, double realNow);
    void ResumeEndOfFrame();

  private:
    struct Slot {
        std::coroutine_handle<Routine::promise_type> top;
        Component* owner = nullptr;
        uint32_t generation = 1;
        bool used = false;
        bool resuming = false;
        bool stopRequested = false;
    };
    struct Waiter {
        std::coroutine_handle<> handle;
        uint32_t slot;
        uint32_t generation;
        WaitKind kind;
        uint64_t startedIn;  // the frame or physics step index when the wait began
        double wakeAt;
        bool (*test)(void*);
        void* context;
    };

    void Resume(uint32_t slot, uint32_t generation, std::coroutine_handle<> h);
    void Free(uint32_t slot);
    bool IsLive(const Waiter& w) const;
    bool IsDue(const Waiter& w, uint64_t index) const;
    void ResumeList(std::vector<Waiter>& list, std::vector<Waiter>& spare, uint64_t index);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Waiter> physicsWaits_, frameWaits_, endOfFrameWaits_, spare_;
    uint32_t currentSlot_ = 0;
    size_t running_ = 0;
    double gameNow_ = 0.0, realNow_ = 0.0;
};

}  // namespace ty
