/*
 * Leads the player to a store review, through either the review service or the store page. Both
 * ways write the same key, which ShowPopUp checks before starting a request and OnWake checks
 * before keeping the object. RequestReview runs as a routine: it waits, asks for a ticket, waits
 * for the callback and then launches the prompt.
 */
#include "game/Services/RatingOption.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/services/Browser.h"
#include "engine/services/Service.h"
#include "game/Services/Analytics/KestroAnalytics.h"

void RatingOption::OnWake() {
    if (ty::Settings().Has(PopUpHasShown) || (Instance && Instance.Get() != this)) {
        ty::Destroy(GetObject());
    } else {
        Instance = this;
        ty::KeepAcrossScenes(GetObject());
    }
    _reviewManager = ty::FindService<ty::ReviewService>();
}

void RatingOption::ShowPopUp() {
    // Checked again here because the kept copy lives on after the key is written during this run.
    if (ty::Settings().Has(PopUpHasShown))
        return;
    StartRoutine(RequestReview());
}

ty::Routine RatingOption::RequestReview() {
    co_await ty::Seconds(kRequestDelaySeconds);
    if (!_reviewManager) {
        ty::Log::Warning("RatingOption: no review service installed; no review is asked for");
        co_return;
    }
    // Shared with the callback, which may come after this routine has ended with its object.
    struct Reply {
        bool answered = false;
        ty::ReviewAnswer answer;
    };
    auto reply = std::make_shared<Reply>();
    _reviewManager->RequestReviewFlow([reply](const ty::ReviewAnswer& a) {
        reply->answer = a;
        reply->answered = true;
    });
    // The wait looks through a plain pointer: `reply` keeps the answer alive for as long as the routine runs.
    const Reply* waiting = reply.get();
    co_await ty::Until([waiting] { return waiting->answered; });
    const ty::ReviewAnswer& answer = reply->answer;
    if (answer.error) {
        ty::Log::Debug("RatingOption: no review this time: {}", *answer.error);
        co_return;
    }
    _playReviewInfo = answer.ticket;
    // Written before the prompt is launched, so being offered the prompt counts as asked, whatever
    // the player does with it. The error path above returns earlier and leaves the key unwritten.
    ty::Settings().SetInt(PopUpHasShown, 1);
    _reviewManager->LaunchReviewFlow(answer.ticket, nullptr);
}

void RatingOption::OpenURL() {
    // Written before the browser look-up, so the player counts as asked even without a browser
    // service.
    ty::Settings().SetInt(PopUpHasShown, 1);
    if (ty::Browser* browser = ty::FindService<ty::Browser>())
        browser->Open(storePage);
    else
        ty::Log::Warning("RatingOption: no browser service; the store page '{}' is not opened", storePage);
    KestroGames::Analytics::KestroAnalytics::CustomEvent(kRateEvent);
}

void RatingOption::HideMenu() {
    KestroGames::Analytics::KestroAnalytics::CustomEvent(kDismissEvent);
}
