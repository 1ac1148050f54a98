/*
 * Checks the connection with one small web request and shows or hides the banner by the answer.
 * CheckButton starts CheckAfterWait, which pauses and then awaits CheckInternetConnection; that
 * routine polls the request until it settles and reports a single yes or no to the callback. The
 * HTTP client and the banner are looked at again after each wait, since they may have gone
 * meanwhile.
 */
#include "game/Services/Ads/OfflineBanner.h"

#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"
#include "game/Services/Ads/InterstitialManager.h"

namespace {

// Releases the check's request however the routine ends, its own end or its object's.
struct ReleaseOnExit {
    ty::HttpRequestId id = ty::kNoHttpRequest;
    // An id of kNoHttpRequest means nothing was started, so there is nothing to release.
    ~ReleaseOnExit() {
        if (id == ty::kNoHttpRequest)
            return;
        if (ty::HttpClient* http = ty::FindService<ty::HttpClient>())
            http->Release(id);
    }
};

}  // namespace

void OfflineBanner::OnFirstFrame() {
    if (button)
        button->SetActive(false);
    CheckButton();
}

void OfflineBanner::OnEnabled() {
    InterstitialManager::OnTryShowInterstitial.Add(this, [this] { CheckButton(); });
}

void OfflineBanner::OnDisabled() {
    InterstitialManager::OnTryShowInterstitial.Remove(this);
}

void OfflineBanner::CheckButton() {
    if (!button) {
        ty::Log::Warning("OfflineBanner: no banner configured; the check is switched off");
        SetEnabled(false);
        return;
    }
    StartRoutine(CheckAfterWait());
}

ty::Routine OfflineBanner::CheckAfterWait() {
    co_await ty::Seconds(kWaitBeforeCheck);
    if (!button)
        co_return;
    co_await CheckInternetConnection(checkAddress, [this](bool online) {
        // Counted even when the banner has gone, so the count follows finished checks, not banner
        // changes.
        ++checksFinished_;
        if (button)
            button->SetActive(!online);
    });
}

// Both parameters are taken by value: the coroutine keeps its own copies, which must last through
// the waits.
ty::Routine OfflineBanner::CheckInternetConnection(std::string address,
                                                   std::function<void(bool)> syncResult) {
    ty::HttpClient* http = ty::FindService<ty::HttpClient>();
    if (!http) {
        ty::Log::Warning("OfflineBanner: no HTTP client; counted as offline");
        syncResult(false);
        co_return;
    }
    ty::HttpGetOptions options;
    options.headOnly = true;
    options.timeoutMilliseconds = kTimeoutMilliseconds;
    ReleaseOnExit request{http->Get(address, options)};
    if (request.id == ty::kNoHttpRequest) {
        syncResult(false);
        co_return;
    }
    const ty::HttpRequestId id = request.id;
    // A vanished client or result ends the wait too; waiting only for a changed status would then
    // never finish. The id is captured as a copy, and the client is found anew on each poll.
    co_await ty::Until([id] {
        const ty::HttpClient* client = ty::FindService<ty::HttpClient>();
        const ty::HttpResult* result = client ? client->Result(id) : nullptr;
        return !result || result->status != ty::HttpStatus::Running;
    });
    http = ty::FindService<ty::HttpClient>();
    const ty::HttpResult* result = http ? http->Result(id) : nullptr;
    const bool online = result && result->status == ty::HttpStatus::Succeeded && result->code == 200;
    if (!online)
        ty::Log::Debug("connectivity check: {} — offline", !result ? std::string("no result")
                                                           : result->error.empty()
                                                               ? fmt::format("HTTP {}", result->code)
                                                               : result->error);
    syncResult(online);
}
