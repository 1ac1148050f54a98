// AdsPrivacy: the privacy values the ad network is to be given — the consent flag and the "do_not_sell"
// meta-data. The consent step sets them; the ads manager hands them to the ad network when it starts, and
// reads them again whenever they change (Version()).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class AdsPrivacy {
  public:
    static void SetConsent(bool consent);
    static void SetMetaData(const std::string& key, const std::string& value);
    // Nullopt until the consent step set it.
    static std::optional<bool> Consent();
    // The "do_not_sell" value: empty until set, then "true" or "false".
    static const std::string& DoNotSell();
    static uint32_t Version();
    // Back to nothing set, as at a fresh start (tests).
    static void Clear();

    static constexpr const char* kDoNotSellKey = "do_not_sell";
};
