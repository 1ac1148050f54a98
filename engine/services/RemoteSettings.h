// RemoteSettings: the operator's settings for this run, fetched from outside so the game can be tuned
// without a new release.
//
// One fetch hands back one configuration: a JSON object of named settings, or an error text when none
// came (no network, a refused answer, a file that is not a JSON object). The answer comes in a later
// frame, on the main thread. The service only fetches: every setting is checked by the part of the game
// that uses it. LocalRemoteSettings (LocalRemoteSettings.h) is the desktop's. Depends on Service and
// nlohmann/json.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/services/Service.h"

namespace ty {

struct RemoteSettingsAnswer {
    std::optional<std::string> error;  // empty when a configuration came
    nlohmann::json configuration = nlohmann::json::object();
    std::string source;  // the address or the file it came from, for the log
};

using RemoteSettingsDone = std::function<void(const RemoteSettingsAnswer& answer)>;

class RemoteSettings : public Service {
  public:
    virtual void Fetch(RemoteSettingsDone done) = 0;
};

}  // namespace ty
