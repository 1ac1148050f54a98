// DoubleIncomeManager: the double-income offer. Its button asks for a rewarded video of the DoubleIncome
// kind; the reward of that kind (and no other) turns the bonus on for doubleIncomeTime seconds of game
// time, counted down second by second on timerText ("1m:29s", then "59s" ... "01s"), during which the
// wallet doubles every gain that asks for it. The offer's label reads the whole minutes ("2min"). Nothing is
// stored: a bonus running when the game ends is lost, and so is one whose manager goes away (a scene load).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/Services/Ads/RewardedManager.h"

namespace ty {
class Button;
class TextLabel;
}  // namespace ty

namespace KestroGames {

class DoubleIncomeManager : public ty::Component {
  public:
    // Configuration (scene data).
    ty::Ref<ty::Button> button;
    float doubleIncomeTime = 120.0f;
    float doubleIncomeTimer = 120.0f;
    ty::Ref<ty::SceneObject> doubleIncomeButton;
    ty::Ref<ty::SceneObject> DoubleIncomeTimerObject;
    ty::Ref<ty::TextLabel> amountOfTimeText;
    ty::Ref<ty::TextLabel> timerText;

    void UserRewarded(RewardedManager::RewardType r);
    void StartDoubleIncome();
    // After a second: the offer shows and the count-down hides.
    void LevelLoaded();
    bool IsRunning() const { return running_; }

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // "{m}min" for the whole minutes of `seconds`.
    static void FormatOffer(float seconds, char (&text)[24]);
    // "{m}m:{ss}s" from a minute up, "{ss}s" below it.
    static void FormatTimeLeft(float seconds, char (&text)[24]);

  private:
    ty::Routine Countdown();
    void EndBonus();
    ty::Routine ShowOfferSoon();
    void SetLabel(const ty::Ref<ty::TextLabel>& label, const char* text);

    bool running_ = false;
};

}  // namespace KestroGames
