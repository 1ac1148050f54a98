/*
 * Runs each started routine in a slot and resumes it when its wait is over. Start resumes the
 * routine at once; each wait it reaches comes back through ScheduleWait to Wait, which files a
 * Waiter under the current slot. The three Resume... entry points pass their list through
 * ResumeList, which resumes what is due and keeps the rest. Resume frees the slot once the top
 * routine is done or a stop was requested. Free raises the slot's generation, so old handles and
 * waiters no longer match.
 */
#include "engine/core/RoutineScheduler.h"

#include <cassert>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace ty {

// Rethrows the exception in flight to learn its type. Returning normally sends the coroutine on to
// its final suspend, so a routine awaiting this one continues as if it had ended.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("a routine threw and was ended: {}", e.what());
    } catch (...) {
        Log::Error("a routine threw and was ended");
    }
}

void ScheduleWait(std::coroutine_handle<> h, WaitKind kind, double seconds, bool (*test)(void*),
                  void* context) {
    Engine::Current().Routines().Wait(h, kind, seconds, test, context);
}

RoutineScheduler::RoutineScheduler() {
    slots_.resize(1);  // slot 0 means "not inside a routine"
    slots_.reserve(256);
    physicsWaits_.reserve(256);
    frameWaits_.reserve(256);
    endOfFrameWaits_.reserve(256);
    spare_.reserve(256);
    freeSlots_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid())
        return {};
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.top = routine.Release();
    slot.owner = &owner;
    slot.used = true;
    slot.stopRequested = false;
    owner.routineCount_++;
    running_++;
    // The handle is built before the routine runs, since running it may grow `slots_` and leave
    // `slot` dangling. A routine that ends without waiting is freed inside Resume, so the returned
    // handle may already be out of date.
    RoutineHandle handle{index, slot.generation};
    Resume(index, slot.generation, slot.top);
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle || handle.slot >= slots_.size())
        return false;
    const Slot& s = slots_[handle.slot];
    return s.used && s.generation == handle.generation && !s.stopRequested;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle, const Component& owner) const {
    return IsRunning(handle) && slots_[handle.slot].owner == &owner;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle))
        return;
    Slot& s = slots_[handle.slot];
    // A coroutine must not be destroyed while it is executing, for example when it stops itself,
    // so Resume frees it after it suspends.
    if (s.resuming) {
        s.stopRequested = true;  // freed when it next suspends
    } else {
        Free(handle.slot);
    }
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner.routineCount_ == 0)
        return;
    for (uint32_t i = 1; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.used || s.owner != &owner || s.stopRequested)
            continue;
        if (s.resuming) {
            s.stopRequested = true;
        } else {
            Free(i);
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (uint32_t i = 1; i < slots_.size(); ++i) {
        if (slots_[i].used && !slots_[i].resuming)
            Free(i);
    }
    physicsWaits_.clear();
    frameWaits_.clear();
    endOfFrameWaits_.clear();
}

void RoutineScheduler::Free(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.used)
        return;
    auto top = s.top;
    Component* owner = s.owner;
    s.top = {};
    s.owner = nullptr;
    s.used = false;
    s.stopRequested = false;
    // Generation 0 marks an empty handle, so the counter skips it when it wraps.
    if (++s.generation == 0)
        s.generation = 1;
    // All bookkeeping is finished before the frame is destroyed: destructors of the routine's
    // locals may call back into the scheduler, and `s` must not be used after that.
    freeSlots_.push_back(index);
    running_--;
    if (owner)
        owner->routineCount_--;
    // Destroying the top frame destroys every routine it is awaiting.
    if (top)
        top.destroy();
}

void RoutineScheduler::Wait(std::coroutine_handle<> h, WaitKind kind, double seconds, bool (*test)(void*),
                            void* context) {
    assert(currentSlot_ != 0 && "a routine waited outside the scheduler");
    // `h` may be a nested routine, but the slot is that of the outermost one, so stopping that one
    // also makes this waiter stale.
    Waiter w{h, currentSlot_, slots_[currentSlot_].generation, kind, Time::FrameIndex(), 0.0, test, context};
    switch (kind) {
        case WaitKind::PhysicsStep:
            w.startedIn = Time::PhysicsStepIndex();
            physicsWaits_.push_back(w);
            break;
        case WaitKind::EndOfFrame:
            // The end of the frame comes after everything that can start a wait in it: no stamp needed.
            endOfFrameWaits_.push_back(w);
            break;
        case WaitKind::GameSeconds:
            w.wakeAt = Time::NowPrecise() + seconds;
            frameWaits_.push_back(w);
            break;
        case WaitKind::RealSeconds:
            w.wakeAt = Time::RealNowPrecise() + seconds;
            frameWaits_.push_back(w);
            break;
        default:
            frameWaits_.push_back(w);
            break;
    }
}

void RoutineScheduler::Resume(uint32_t index, uint32_t generation, std::coroutine_handle<> h) {
    Slot& s = slots_[index];
    if (!s.used || s.generation != generation || s.stopRequested)
        return;
    // Saved because a running routine may start another, which nests a second Resume inside this
    // one.
    uint32_t previous = currentSlot_;
    currentSlot_ = index;
    s.resuming = true;
    // Returns once the chain suspends: a nested routine that ends passes control straight to its
    // caller. The slot cannot be freed meanwhile, as `resuming` turns a stop into a request.
    h.resume();
    // `slots_` may have grown while the routine ran: index again.
    Slot& after = slots_[index];
    after.resuming = false;
    currentSlot_ = previous;
    if (after.stopRequested || after.top.done())
        Free(index);
}

bool RoutineScheduler::IsLive(const Waiter& w) const {
    const Slot& s = slots_[w.slot];
    return s.used && s.generation == w.generation && !s.stopRequested;
}

bool RoutineScheduler::IsDue(const Waiter& w, uint64_t index) const {
    // Never in the frame or step the wait began in (the end of the frame is always after it).
    if (w.kind != WaitKind::EndOfFrame && w.startedIn >= index)
        return false;
    switch (w.kind) {
        case WaitKind::GameSeconds:
            // The small tolerance keeps rounding in the clock from costing a frame: a wait due at
            // 2.5 also ends at 2.4999999995.
            return gameNow_ >= w.wakeAt - 1e-9;
        case WaitKind::RealSeconds:
            return realNow_ >= w.wakeAt - 1e-9;
        case WaitKind::Until:
            // A stopped routine's predicate may read what its owner no longer holds.
            return IsLive(w) && w.test(w.context);
        default:
            return true;
    }
}

// The spare list is shared by all the wait lists, so one pass must finish before another begins. A
// waiter that is due but stale is dropped by Resume, and one that is neither due nor live is not
// put back.
void RoutineScheduler::ResumeList(std::vector<Waiter>& list, std::vector<Waiter>& spare, uint64_t index) {
    if (list.empty())
        return;
    spare.clear();
    list.swap(spare);  // routines that wait again land in `list`, for the next round
    for (const Waiter& w : spare) {
        if (IsDue(w, index)) {
            Resume(w.slot, w.generation, w.handle);
        } else if (IsLive(w)) {
            list.push_back(w);
        }
    }
    spare.clear();
}

void RoutineScheduler::ResumePhysicsStep(uint64_t stepIndex) {
    ResumeList(physicsWaits_, spare_, stepIndex);
}

void RoutineScheduler::ResumeFrame(uint64_t frameIndex, double gameNow, double realNow) {
    gameNow_ = gameNow;
    realNow_ = realNow;
    ResumeList(frameWaits_, spare_, frameIndex);
}

void RoutineScheduler::ResumeEndOfFrame() {
    // The index is unused here, because IsDue skips the start check for end-of-frame waits.
    ResumeList(endOfFrameWaits_, spare_, 0);
}

}  // namespace ty
