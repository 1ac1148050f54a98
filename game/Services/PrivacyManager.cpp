/*
 * Runs the consent step and announces its end to the rest of the game. Waking with a stored key
 * leads through SetConsent to HideTOSMenu after a delay; without one, ShowTOSMenu looks up the
 * country and either shows the panel or calls HideTOSMenu itself. All paths that finish meet in
 * HideTOSMenu, which raises OnInitialize. EU_user carries the result from GetCountry to
 * ShowTOSMenu.
 */
#include "game/Services/PrivacyManager.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/services/Browser.h"
#include "engine/services/HttpClient.h"
#include "game/Services/Ads/AdsPrivacy.h"
#include "game/Services/EchoedAddress.h"
#include "game/Services/IpApiData.h"

namespace {

constexpr float kHideDelaySeconds = 1.0f;
constexpr int kFramesBeforePanel = 2;

// Waits for a request to end, adding game time to `timer`; false when `timeout` ran out first.
ty::Routine WaitForAnswer(ty::HttpClient& http, ty::HttpRequestId id, float& timer, float timeout,
                          bool& answered) {
    answered = false;
    while (true) {
        const ty::HttpResult* result = http.Result(id);
        // A missing result also ends the wait as answered, so callers must fetch the result again
        // and test it for null.
        if (!result || result->status != ty::HttpStatus::Running) {
            answered = true;
            co_return;
        }
        co_await ty::NextFrame();
        // The timer belongs to the caller, so both requests draw on one budget: with a timeout of
        // 5 s, an echo that takes 3 s leaves 2 s for the country request.
        timer += ty::Time::Delta();
        if (timer > timeout)
            co_return;
    }
}

}  // namespace

void PrivacyManager::OnWake() {
    ty::KeepAcrossScenes(GetObject());
    Instance = this;
    if (ty::Settings().Has(consentKey))
        SetConsent(true);
    else
        StartRoutine(ShowTOSMenu());
}

void PrivacyManager::Accept() {
    SetConsent(true);
    ty::Settings().SetInt(consentKey, 1);
}

void PrivacyManager::SetConsent(bool consent) {
    AdsPrivacy::SetConsent(consent);
    // The key asks the opposite question, so the value is inverted: consent true is stored as
    // "false".
    AdsPrivacy::SetMetaData(AdsPrivacy::kDoNotSellKey, consent ? "false" : "true");
    ty::Settings().SetInt(consentKey, consent ? 1 : 0);
    // When called from OnWake, this delay gives other components time to subscribe to OnInitialize
    // before it is raised.
    CallLater(kHideDelaySeconds, [this] { HideTOSMenu(); });
}

void PrivacyManager::OpenPrivacy() {
    if (privacyOption)
        privacyOption->SetActive(true);
}

void PrivacyManager::ClickPrivacy() {
    ty::Browser* browser = ty::FindService<ty::Browser>();
    if (!browser) {
        ty::Log::Warning("PrivacyManager: no browser service; the privacy page '{}' is not opened",
                         privacyPolicyAddress);
        return;
    }
    if (privacyPolicyAddress.empty()) {
        ty::Log::Warning("PrivacyManager: no privacy page address configured (data/services.json)");
        return;
    }
    browser->Open(privacyPolicyAddress);
}

// The addresses are taken by value, so the coroutine keeps its own copies while it is suspended.
ty::Routine PrivacyManager::GetCountry(float timeout, CountryLookupAddresses where) {
    // Set first, so that every early return below leaves the player counted as outside the EU.
    EU_user = false;
    ty::HttpClient* http = ty::FindService<ty::HttpClient>();
    if (!http || where.addressEcho.empty() || where.geolocation.empty()) {
        ty::Log::Info("country look-up: {}; counted as outside the EU",
                      http ? "no look-up address configured" : "no HTTP service");
        co_return;
    }
    float timer = 0.0f;
    bool answered = false;

    ty::HttpGetOptions echoOptions;
    echoOptions.maxBytes = kMaxEchoBytes;
    const ty::HttpRequestId echo = http->Get(where.addressEcho, echoOptions);
    if (echo == ty::kNoHttpRequest)
        co_return;
    co_await WaitForAnswer(*http, echo, timer, timeout, answered);
    std::optional<std::string> address;
    if (const ty::HttpResult* result = http->Result(echo); answered && result) {
        if (result->status == ty::HttpStatus::Failed)
            ty::Log::Warning("Error: {}", result->error);
        else if (!(address = ParseEchoedAddress(result->body)))
            ty::Log::Warning(
                "country look-up: the echoed address '{}' is not an IP address; counted as "
                "outside the EU",
                ty::JsonFields::Cut(result->body));
    } else {
        ty::Log::Warning("country look-up: no address echoed within {} s; counted as outside the EU",
                         timeout);
    }
    // Released only after the last use of the result; the parsed address is a separate string and
    // outlives the request.
    http->Release(echo);
    if (!address)
        co_return;

    EU_user = false;
    std::string query = where.geolocation;
    // back() needs a non-empty string, which the check at the top ensures. A base "B" and a base
    // "B/" both give "B/A/json/" for address A.
    if (query.back() != '/')
        query += '/';
    query += *address + "/json/";
    ty::HttpGetOptions countryOptions;
    countryOptions.maxBytes = kMaxCountryBytes;
    const ty::HttpRequestId country = http->Get(query, countryOptions);
    if (country == ty::kNoHttpRequest)
        co_return;
    co_await WaitForAnswer(*http, country, timer, timeout, answered);
    const ty::HttpResult* result = http->Result(country);
    if (!answered || !result) {
        ty::Log::Warning("country look-up: no answer within {} s; counted as outside the EU", timeout);
    } else if (result->status == ty::HttpStatus::Failed) {
        ty::Log::Warning("Error: {}", result->error);
    } else {
        // Only the exact text "true" counts; "false", an empty field or other text means outside.
        EU_user = IpApiData::CreateFromJSON(result->body).in_eu == "true";
        ty::Log::Debug("country look-up: {} the EU", EU_user ? "in" : "outside");
    }
    http->Release(country);
}

ty::Routine PrivacyManager::ShowTOSMenu() {
    co_await GetCountry(lookupTimeout, lookup);
    // Even when the look-up returns at once, these frames pass before OnInitialize can be raised,
    // so listeners can subscribe.
    for (int i = 0; i < kFramesBeforePanel; ++i)
        co_await ty::EndOfFrame();
    if (EU_user) {
        if (firstLaunchOption)
            firstLaunchOption->SetActive(true);
        else
            ty::Log::Warning("PrivacyManager: no terms panel configured; the consent step cannot finish");
        // The step now rests with the panel: Accept goes through SetConsent, which calls
        // HideTOSMenu later.
        co_return;
    }
    HideTOSMenu();
}

void PrivacyManager::HideTOSMenu() {
    // The key must be written before the event is raised, because LoadingScenes waits for it
    // before loading.
    ty::Settings().SetInt(consentKey, 1);
    if (firstLaunchOption)
        firstLaunchOption->SetActive(false);
    OnInitialize.Raise();
}
