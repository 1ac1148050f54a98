// RoutineScheduler: owns running routines and resumes them at their moments of the frame.
//
// Each started routine takes a slot with a generation; waits record (slot, generation), so a routine that
// was stopped while waiting is simply skipped. Wait lists are swapped out before they are resumed, so a
// routine that waits again lands in the next round and never runs twice in one. Lists keep their
// capacity: waiting allocates nothing in the steady state.
#pragma once

#include <cstddef>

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
    size_t RunningCount() const { return running_; }

    void Wait(std::coroutine_handle<> h, WaitKind kind, double seconds, bool (*test)(void*), void* context);

    // Called by the engine at the moments of the frame.
    void ResumePhysicsStep();
    void ResumeFrame(double gameNow, double realNow);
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
        double wakeAt;
        bool (*test)(void*);
        void* context;
    };

    void Resume(uint32_t slot, uint32_t generation, std::coroutine_handle<> h);
    void Free(uint32_t slot);
    void ResumeList(std::vector<Waiter>& list, std::vector<Waiter>& spare);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Waiter> physicsWaits_, frameWaits_, endOfFrameWaits_, spare_;
    uint32_t currentSlot_ = 0;
    size_t running_ = 0;
    double gameNow_ = 0.0, realNow_ = 0.0;
};

}  // namespace ty
