/*
 * Fetches remote settings once on the first frame and keeps the interstitial interval found in
 * them. RequestFetch hands the service a callback, which passes the answer to ApplyRemoteSettings;
 * that stores the number with a flag telling whether it was read, then raises FetchCompleted.
 */
#include "game/Services/RemoteConfigManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/services/RemoteSettings.h"
#include "engine/services/Service.h"

void RemoteConfigManager::OnWake() {
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
    // A new run knows nothing fetched yet.
    fetchedAdFrequency_ = 0.0f;
    hasAdFrequency_ = false;
}

void RemoteConfigManager::OnFirstFrame() {
    if (Instance.Get() == this)
        RequestFetch();
}

void RemoteConfigManager::RequestFetch() {
    ty::RemoteSettings* service = ty::FindService<ty::RemoteSettings>();
    if (!service) {
        ty::Log::Warning(
            "RemoteConfigManager: no remote-settings service installed; the configured "
            "settings stay");
        return;
    }
    ++fetches_;
    // The answer may come after this component is gone; the reference then tests false and the
    // answer is dropped.
    ty::Ref<RemoteConfigManager> self(this);
    service->Fetch([self](const ty::RemoteSettingsAnswer& answer) {
        if (self)
            self->ApplyRemoteSettings(answer);
    });
}

void RemoteConfigManager::ApplyRemoteSettings(const ty::RemoteSettingsAnswer& configResponse) {
    // A failed fetch leaves values from an earlier one in place and raises no event.
    if (configResponse.error) {
        ty::Log::Warning(
            "RemoteConfigManager: no remote settings from '{}': {}; the configured settings stay",
            configResponse.source, *configResponse.error);
        return;
    }
    const nlohmann::json& config = configResponse.configuration;
    // The replace handler substitutes invalid UTF-8; the default one would throw while logging.
    ty::Log::Info("RemoteConfigManager: fetched from '{}': {}", configResponse.source,
                  config.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));

    float frequency = 0.0f;
    const ty::JsonFields::Place place{configResponse.source, "remote settings"};
    const ty::JsonFields::Outcome outcome = ty::JsonFields::ReadNumber(
        config, kAdFrequencyKey, frequency, {kMinAdFrequency, kMaxAdFrequency}, place);
    // Any outcome but Read resets the pair to false and 0, so an older value does not survive a
    // newer answer without a usable number.
    hasAdFrequency_ = outcome == ty::JsonFields::Outcome::Read;
    fetchedAdFrequency_ = hasAdFrequency_ ? frequency : 0.0f;
    if (outcome == ty::JsonFields::Outcome::Missing)
        ty::Log::Info("RemoteConfigManager: the configuration has no \"{}\"; the interstitial interval stays",
                      kAdFrequencyKey);
    // Raised last, so listeners find the fields already updated, and raised even when no number
    // was read.
    FetchCompleted.Raise();
}
