// AutoplayBot: the game playing itself. It keeps across scenes (it starts on the start scene and follows
// the player from course to course), plays its finger every frame and, when the finger is free and the
// think interval has passed, gives the turn to the first of its plans that wants it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "game/Autoplay/AutoplayPlan.h"
#include "game/Autoplay/ScriptedPointer.h"

namespace KestroGames::Autoplay {

class AutoplayBot : public ty::Component {
  public:
    static AutoplayBot* Instance;

    // Game seconds between two looks at the game when nothing is being done: a player's pace, and few
    // enough looks that thinking costs nothing next to the physics. While the game is stopped (time scale
    // 0) real seconds count instead.
    float thinkSeconds = 0.5f;

    void Seed(uint64_t seed) { random_.Seed(seed); }
    // Plans in priority order (shared, so a copy of the bot asks the same plans).
    void AddPlan(std::shared_ptr<AutoplayPlan> plan);
    const std::vector<std::shared_ptr<AutoplayPlan>>& Plans() const { return plans_; }
    ScriptedPointer& Pointer() { return pointer_; }

    void OnWake() override;
    void OnDestroyed() override;
    void OnFrame() override;

  private:
    std::vector<std::shared_ptr<AutoplayPlan>> plans_;
    ScriptedPointer pointer_;
    ty::Random random_{1};
    // Game seconds, and real seconds while the game is stopped.
    double thinkClock_ = 0.0;
    double nextThink_ = 0.0;
    int scene_ = -1;
};

}  // namespace KestroGames::Autoplay
