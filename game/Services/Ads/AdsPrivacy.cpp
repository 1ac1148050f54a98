/*
 * Holds the privacy values in file-local variables shared by every caller and raises one counter
 * on each accepted write, so a reader that remembers the last count can tell when to read again.
 */
#include "game/Services/Ads/AdsPrivacy.h"

#include "engine/core/Log.h"

namespace {
std::optional<bool> consentFlag;
std::string doNotSell;
uint32_t version = 0;
}  // namespace

void AdsPrivacy::SetConsent(bool consent) {
    consentFlag = consent;
    ++version;
}

void AdsPrivacy::SetMetaData(const std::string& key, const std::string& value) {
    if (key != kDoNotSellKey) {
        ty::Log::Warning("AdsPrivacy: meta-data '{}' is not one the ad network takes; ignored", key);
        return;
    }
    doNotSell = value;
    ++version;
}

std::optional<bool> AdsPrivacy::Consent() {
    return consentFlag;
}

const std::string& AdsPrivacy::DoNotSell() {
    return doNotSell;
}

uint32_t AdsPrivacy::Version() {
    return version;
}

void AdsPrivacy::Clear() {
    consentFlag.reset();
    doNotSell.clear();
    // Raised, not zeroed, so that a clear also counts as a change.
    ++version;
}
