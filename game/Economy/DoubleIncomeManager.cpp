/*
 * Runs a timed bonus that is bought with a rewarded video. A click asks the rewarded manager for
 * the video, the reward comes back through a static event, and the matching kind sets the
 * manager's double-income flag and starts a count-down. The end of the count-down, or disabling
 * this component, clears the flag and brings the offer back. The running mark keeps it to one
 * count-down at a time.
 */
#include "game/Economy/DoubleIncomeManager.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

namespace KestroGames {

namespace {

constexpr float kOfferDelay = 1.0f;

// Writes at most 23 characters and then the terminator; longer text is cut off rather than written
// past the array.
template <typename... Args>
void Fill(char (&text)[24], fmt::format_string<Args...> format, Args&&... args) {
    const auto end = fmt::format_to_n(text, sizeof text - 1, format, std::forward<Args>(args)...);
    *end.out = '\0';
}

}  // namespace

// Rounds down, so 120 s reads "2min" and 90 s reads "1min".
void DoubleIncomeManager::FormatOffer(float seconds, char (&text)[24]) {
    Fill(text, "{}min", int(std::floor(seconds / 60.0f)));
}

void DoubleIncomeManager::FormatTimeLeft(float seconds, char (&text)[24]) {
    const int minutes = int(std::floor(seconds / 60.0f));
    // Seconds left over after the whole minutes: 89 s is 1 minute and 89 - 60 = 29, shown as
    // "1m:29s".
    const int rest = int(std::floor(seconds - 60.0f * float(minutes)));
    if (minutes >= 1)
        Fill(text, "{}m:{:02}s", minutes, rest);
    else
        Fill(text, "{:02}s", rest);
}

void DoubleIncomeManager::SetLabel(const ty::Ref<ty::TextLabel>& label, const char* text) {
    if (label)
        label->SetText(text);
}

void DoubleIncomeManager::OnWake() {
    // The finite test is needed as well, because a NaN compares false with 1 and an infinite time
    // would never count down.
    if (!std::isfinite(doubleIncomeTime) || doubleIncomeTime < 1.0f) {
        ty::Log::Warning("DoubleIncomeManager: a bonus of {} s is too short; it lasts 120 s",
                         doubleIncomeTime);
        doubleIncomeTime = 120.0f;
    }
    doubleIncomeTimer = doubleIncomeTime;
    char text[24];
    FormatOffer(doubleIncomeTime, text);
    SetLabel(amountOfTimeText, text);
    SetLabel(timerText, text);
    if (!button) {
        ty::Log::Warning("DoubleIncomeManager: no offer button configured; the bonus cannot be asked for");
        return;
    }
    button->onClick.Add(this, [] {
        // Looked up at the click rather than on waking, so a manager that appears later is still
        // found.
        if (!RewardedManager::Instance) {
            ty::Log::Warning("DoubleIncomeManager: no rewarded manager; no video to watch");
            return;
        }
        RewardedManager::Instance->ShowRewarded(RewardedManager::RewardType::DoubleIncome);
    });
}

void DoubleIncomeManager::OnEnabled() {
    RewardedManager::OnRewardedAdShown.Add(this, [this](RewardedManager::RewardType r) { UserRewarded(r); });
}

void DoubleIncomeManager::OnDisabled() {
    RewardedManager::OnRewardedAdShown.Remove(this);
    // The count-down cannot outlive the manager (a scene load, a hidden offer): the bonus ends with it, or
    // the kept rewarded manager would double every gain for ever.
    if (running_) {
        // Stopping the routines keeps Countdown from reaching its own EndBonus, so it has to be
        // called here. A pending ShowOfferSoon is stopped too.
        StopAllRoutines();
        EndBonus();
    }
}

void DoubleIncomeManager::UserRewarded(RewardedManager::RewardType r) {
    if (r == RewardedManager::RewardType::DoubleIncome)
        StartDoubleIncome();
}

void DoubleIncomeManager::StartDoubleIncome() {
    if (!RewardedManager::Instance) {
        ty::Log::Warning("DoubleIncomeManager: no rewarded manager; the bonus cannot run");
        return;
    }
    if (running_) {
        // A second reward while one runs starts the time again rather than a second count-down.
        doubleIncomeTimer = doubleIncomeTime;
        return;
    }
    running_ = true;
    RewardedManager::Instance->EarnDoubleIncome = true;
    if (button)
        button->SetInteractable(false);
    if (DoubleIncomeTimerObject)
        DoubleIncomeTimerObject->SetActive(true);
    doubleIncomeTimer = doubleIncomeTime;
    StartRoutine(Countdown());
}

// Waits first and then takes a second off, so a bonus of 120 s first shows "1m:59s". A reward
// during the run only raises doubleIncomeTimer, which the loop reads afresh each round. The
// closing "00s" is replaced by EndBonus without a wait in between.
ty::Routine DoubleIncomeManager::Countdown() {
    char text[24];
    while (doubleIncomeTimer > 0.0f) {
        co_await ty::Seconds(1.0);
        doubleIncomeTimer -= 1.0f;
        FormatTimeLeft(doubleIncomeTimer, text);
        SetLabel(timerText, text);
    }
    EndBonus();
}

// Undoes what StartDoubleIncome set. The flag lives on the rewarded manager, which may be gone by
// now, while the rest must still be put back.
void DoubleIncomeManager::EndBonus() {
    doubleIncomeTimer = doubleIncomeTime;
    // The offer's length again, so the next bonus does not open on a stale label.
    char text[24];
    FormatOffer(doubleIncomeTime, text);
    SetLabel(timerText, text);
    if (RewardedManager::Instance)
        RewardedManager::Instance->EarnDoubleIncome = false;
    running_ = false;
    if (doubleIncomeButton)
        doubleIncomeButton->SetActive(true);
    if (button)
        button->SetInteractable(true);
    if (DoubleIncomeTimerObject)
        DoubleIncomeTimerObject->SetActive(false);
}

// Each call starts its own wait; a repeated one just sets the same two states again.
void DoubleIncomeManager::LevelLoaded() {
    StartRoutine(ShowOfferSoon());
}

ty::Routine DoubleIncomeManager::ShowOfferSoon() {
    co_await ty::Seconds(kOfferDelay);
    if (doubleIncomeButton)
        doubleIncomeButton->SetActive(true);
    if (DoubleIncomeTimerObject)
        DoubleIncomeTimerObject->SetActive(false);
}

}  // namespace KestroGames
