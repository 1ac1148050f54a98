/*
 * Reads the "ads" object of a JSON file into an AdSettings that starts out with its defaults.
 * LoadAdSettings checks the file and the top level, ReadNetwork takes the simulated network's part
 * and ReadKind the fields of one kind of ad. Each number is read over its default within a fixed
 * range, so a refused value leaves the default standing. A file that cannot be used at all yields
 * the defaults and a warning.
 */
#include "content/CourseAdsSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"

namespace content {

namespace {

using nlohmann::json;
using ty::JsonFields::Outcome;
using ty::JsonFields::Range;

// One shifted by 20 bits is 1,048,576 bytes, the most that is read from the file.
constexpr size_t kMaxFileBytes = size_t(1) << 20;
constexpr size_t kMaxAddressLength = 512;
// The schedule never asks more often than every 30 s; a day is the longest gap worth configuring.
constexpr Range kIntervalRange{30.0, 86400.0};
constexpr Range kBonusRange{1.0, 3600.0};
constexpr Range kShareRange{0.0, 1.0};
constexpr Range kLoadRange{0.0, 120.0};
constexpr Range kLengthRange{1.0, 120.0};
constexpr Range kStartRange{0.0, 60.0};
constexpr Range kUnattendedRange{0.0, 600.0};
// The upper end is the largest value a uint32_t holds, which is the type the seed is read into.
constexpr Range kSeedRange{0.0, 4294967295.0};

// A missing key is normal and keeps the defaults silently; a key that holds something other than
// an object is logged and skipped.
void ReadKind(const json& network, const char* key, ty::SimulatedAdSettings& into, const std::string& file) {
    if (!network.contains(key))
        return;
    // For the key "interstitial" this gives "ads.network.interstitial", the place named in log
    // lines.
    const std::string where = std::string("ads.network.") + key;
    const ty::JsonFields::Place place{file, where};
    if (!network[key].is_object()) {
        ty::JsonFields::LogRefusal(place, key, network[key], "an object");
        return;
    }
    const json& kind = network[key];
    ty::JsonFields::ReadNumber(kind, "loadSeconds", into.loadSeconds, kLoadRange, place);
    ty::JsonFields::ReadNumber(kind, "fillRate", into.fillRate, kShareRange, place);
    ty::JsonFields::ReadNumber(kind, "showFailRate", into.showFailRate, kShareRange, place);
    ty::JsonFields::ReadNumber(kind, "lengthSeconds", into.lengthSeconds, kLengthRange, place);
}

void ReadNetwork(const json& ads, ty::SimulatedAdNetworkOptions& into, const std::string& file) {
    if (!ads.contains("network") || !ads["network"].is_object())
        return;
    const json& network = ads["network"];
    const ty::JsonFields::Place place{file, "ads.network"};
    // Read through a 32-bit copy and stored only on success, so without a valid field the original
    // seed is kept and the converted copy is dropped.
    uint32_t seed = uint32_t(into.seed);
    if (ty::JsonFields::ReadNumber(network, "seed", seed, kSeedRange, place) == Outcome::Read)
        into.seed = seed;
    ty::JsonFields::ReadNumber(network, "startSeconds", into.startSeconds, kStartRange, place);
    ty::JsonFields::ReadNumber(network, "closeUnattendedSeconds", into.closeUnattendedSeconds,
                               kUnattendedRange, place);
    ReadKind(network, "interstitial", into.interstitial, file);
    ReadKind(network, "rewardedVideo", into.rewarded, file);
}

}  // namespace

AdSettings LoadAdSettings(const std::filesystem::path& file) {
    AdSettings settings;
    auto text = ty::Files::ReadText(file, kMaxFileBytes);
    if (!text) {
        // The second look at the file only chooses the wording: missing, or present but
        // unreadable.
        ty::Log::Warning("ad settings: '{}' {}; default ad settings", file.string(),
                         ty::Files::Exists(file) ? "could not be read" : "not found");
        return settings;
    }
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    const json root = json::parse(*text, nullptr, false);
    // The order matters: the lookup by key is reached only once the root is known to be an object
    // that has the key.
    if (root.is_discarded() || !root.is_object() || !root.contains("ads") || !root["ads"].is_object()) {
        ty::Log::Warning("ad settings: '{}' holds no \"ads\" object; default ad settings", file.string());
        return settings;
    }
    const json& ads = root["ads"];
    const std::string path = file.string();
    const ty::JsonFields::Place place{path, "ads"};
    ty::JsonFields::ReadNumber(ads, "interstitialEverySeconds", settings.interstitialEverySeconds,
                               kIntervalRange, place);
    ty::JsonFields::ReadNumber(ads, "doubleIncomeSeconds", settings.doubleIncomeSeconds, kBonusRange, place);
    // A copy, because a text can be read successfully and still fail the address test below; the
    // default must survive that.
    std::string address = settings.connectivityCheck;
    if (ty::JsonFields::ReadText(ads, "connectivityCheck", address, kMaxAddressLength, place) ==
        Outcome::Read) {
        // An empty text is a valid choice that turns the check off, so it passes without the
        // address test.
        if (address.empty() || ty::IsWebAddress(address))
            settings.connectivityCheck = std::move(address);
        else
            ty::JsonFields::LogRefusal(place, "connectivityCheck", ads["connectivityCheck"],
                                       "an http:// or https:// address, or \"\"");
    }
    ReadNetwork(ads, settings.network, path);
    return settings;
}

}  // namespace content
