// KestroAnalytics: the game's one doorway to the analytics service. It starts the service, reports the
// accumulated play time at start and every 40 s of game time, and every 11th of those steps asks for the
// periodic save of the player's progress (OnPeriodicSave). Its static operations let the rest of the game
// report purchases, upgrades, finished levels and prompt answers; every event is fire-and-forget.
//
// The first copy wins and survives scene loads; a later copy destroys its own object. Without an
// analytics service the reports are only noted in the debug log.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace KestroGames::Analytics {

class KestroAnalytics : public ty::Component {
  public:
    static inline ty::Ref<KestroAnalytics> Instance;
    // The 11th play-time step of a run, and every 11th after it: the save helper saves the progress.
    static inline ty::Event<> OnPeriodicSave;

    static constexpr const char* MinutesPlaytime = "PlaytimeSteps40Seconds";
    static constexpr const char* PlaytimeEvent = "PlaytimeMoreThan(s)";
    static constexpr int kStepsPerSave = 11;
    // Finished levels are not reported in the first seconds after the application starts.
    static constexpr float kLevelCompleteGuardSeconds = 2.0f;

    // State.
    float timer = 0.0f;  // game time since the last play-time step
    int steps = 40;      // seconds of one play-time step
    int saveCounter = 0;
    // Configuration: the ad network named in revenue reports.
    std::string revenueCartType = "local ad network";

    void OnWake() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Design event eventName + ":" + level in the shortest form that reads back (40 -> "40", 2.5 -> "2.5").
    static void CustomEvent(std::string_view eventName, float level);
    // Design event eventName + ":0".
    static void CustomEvent(std::string_view eventName);
    // Design event upgradeName + ":" + level truncated toward zero ("Saw", 2.9 -> "Saw:2").
    static void UpgradeEvent(std::string_view upgradeName, float level);
    static void LevelStart(std::string_view progressionName, int level);
    // Nothing while less than 2 s of game time have passed since the application started.
    static void LevelComplete(std::string_view progressionName, int level, int score);
    // Revenue in dollars, reported in whole cents (truncated) as "USD" of item type "AdRevenue".
    static void RevenueTracking(double revenue);
    // Read from the settings store, first writing `value` under `key` when the key is absent.
    static float GetFloatPref(std::string_view key, float value);
    static int GetIntPref(std::string_view key, int value);

  private:
    // Adds one step to the stored play time and reports the sum; `deferred` keeps the write off the
    // frame's path (it reaches the store at the next checkpoint).
    void PlaytimeStep(bool deferred);
};

}  // namespace KestroGames::Analytics
