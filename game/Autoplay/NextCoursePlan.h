// NextCoursePlan: moving on. As soon as the machines stand where the next course asks and the wallet holds
// its price, the plan opens the next-course menu with its button and presses "Move on"; the bot then
// plays the next course (it is kept across scenes). Once nothing but money is missing for the move it
// tells the plans after it to save (AutoplayContext::savingForNextCourse). A menu left open when moving
// on is not possible is closed again.
#pragma once

#include "game/Autoplay/AutoplayPlan.h"
#include "game/Autoplay/WidgetPress.h"
#include "game/Template/LevelManager.h"

namespace KestroGames::Autoplay {

class NextCoursePlan : public AutoplayPlan {
  public:
    const char* Name() const override { return "next course"; }
    void OnSceneOpened(int scene) override;
    bool TryAct(AutoplayContext& context) override;

    // Courses moved on from.
    int moves = 0;

  private:
    SceneLookup<LevelManager> levels_;
};

}  // namespace KestroGames::Autoplay
