// TweenSystem: runs the tween sequences of one engine, stepped in the Frame slot by the scaled frame time.
//
// Install it with engine.AddSystem<ty::TweenSystem>(). A sequence played during frame N first moves in
// frame N + 1, so its clock starts at the game time it was played. Slots are reused: stepping running
// sequences never allocates; Play allocates the sequence's steps once. Depends on engine/core and Tween.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/Tween.h"

namespace ty {

class TweenSystem : public EngineSystem {
  public:
    TweenSystem();
    // The current engine's tween system, or nullptr when none is installed.
    static TweenSystem* Current();

    TweenHandle Start(TweenSequence&& sequence);
    bool IsPlaying(const TweenHandle& handle) const;
    void Kill(const TweenHandle& handle);
    void KillAll();
    int PlayingCount() const;

    void Frame(float deltaSeconds) override;

  private:
    struct Running {
        std::vector<TweenStep> steps;  // sorted by start time
        std::function<void()> onComplete;
        Ref<SceneObject> owner;
        bool bound = false;
        double length = 0.0;
        double loopTime = 0.0;
        float delayLeft = 0.0f;
        int loops = 1;
        int loopsDone = 0;
        uint64_t playedFrame = 0;
        uint32_t generation = 1;
        bool alive = false;
        bool occupied = false;
    };

    Running* Find(const TweenHandle& handle) const;
    // Moves the sequence on by `seconds`; clears `alive` once it has ended.
    void Advance(Running& r, float seconds);
    // Runs every step of the current loop that has begun by `time`.
    void ApplyUpTo(Running& r, double time);
    static bool TargetsGone(const Running& r);

    uint32_t serial_;
    std::vector<std::unique_ptr<Running>> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace ty
