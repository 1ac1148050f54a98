// CourseAdsSettings: the advertising settings — the "ads" object of the service settings file
// (data/services.json, or the file `--services` names): the interstitial interval, the length of the
// double-income bonus, the connectivity check's address and the simulated ad network's timing and fill.
// Every field is checked (docs/data-files.md); a missing or refused one keeps its default, with a log line.
#pragma once

#include <filesystem>
#include <string>

#include "engine/services/SimulatedAdNetwork.h"

namespace content {

struct AdSettings {
    float interstitialEverySeconds = 60.0f;
    float doubleIncomeSeconds = 120.0f;
    // Asked with HEAD; empty: no check, the banner shows (no way to know the device is online).
    std::string connectivityCheck = "https://www.example.com/";
    ty::SimulatedAdNetworkOptions network;
};

AdSettings LoadAdSettings(const std::filesystem::path& file);

}  // namespace content
