/*
 * Turns the JSON text of the upgrade file into the list of options for one course. Load fetches
 * the text and passes it to Read, which checks the structure from the root down to the course's
 * list, and ReadEntry then builds one option from each entry. A wrong structure ends in an empty
 * list, while a bad entry is dropped alone and the rest still load. Problems are logged with the
 * source name and do not reach the caller in any other way.
 */
#include "game/Economy/UpgradeCatalogue.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace KestroGames {

namespace {

using nlohmann::json;
using ty::JsonFields::Range;
using ty::JsonFields::ReadNumber;
using ty::JsonFields::ReadText;

// 1 << 20 is 1,048,576 bytes, the limit Load gives to Files::ReadText.
constexpr size_t kMaxFileBytes = size_t(1) << 20;
constexpr size_t kMaxNameLength = 32;
constexpr size_t kMaxTitleLength = 64;
constexpr size_t kMaxDescriptionLength = 160;
constexpr Range kPriceRange{0.0, 2000000000.0};
// A multiplier below 1 would lower the earnings it is bought for (and counts as 1 anyway).
constexpr Range kMultiplierRange{1.0, 1000.0};
// The lower end lies above 0, so a cycle time of 0 does not fit.
constexpr Range kCycleRange{0.01, 3600.0};
// Only 0 fits this range; it is used for the number that the entry's type does not need.
constexpr Range kUnusedRange{0.0, 0.0};

void ReadEntry(const json& entry, size_t index, std::string_view source,
               std::vector<ScriptableUpgradeOption>& into) {
    if (!entry.is_object()) {
        ty::Log::Error("upgrades '{}': entry {} skipped: it is {}, not an object", source, index,
                       ty::JsonFields::Describe(entry));
        return;
    }
    const std::string entryName = fmt::format("upgrade {}", index);
    const ty::JsonFields::Place place{source, entryName};
    std::string typeName;
    ReadText(entry, "type", typeName, kMaxNameLength, place);
    const auto type = UpgradeTypeNamed(typeName);
    if (!type) {
        ty::Log::Error(
            "upgrades '{}': entry {} skipped: \"type\" \"{}\" is neither ProfitMultiplier nor MoreSpeed",
            source, index, ty::JsonFields::Cut(typeName));
        return;
    }
    std::string kindName;
    ReadText(entry, "productionType", kindName, kMaxNameLength, place);
    const auto kind = ProductionTypeSettings::TypeNamed(kindName);
    // "None" is in the name table, so TypeNamed finds it; it marks an empty slot and has to be
    // turned away separately.
    if (!kind || *kind == ProductionType::None) {
        ty::Log::Error("upgrades '{}': entry {} skipped: \"productionType\" \"{}\" is not a machine kind",
                       source, index, ty::JsonFields::Cut(kindName));
        return;
    }
    ScriptableUpgradeOption option;
    option.type = *type;
    option.productionType = *kind;
    ReadText(entry, "title", option.title, kMaxTitleLength, place);
    ReadText(entry, "description", option.description, kMaxDescriptionLength, place);
    ReadText(entry, "sprite", option.sprite.name, kMaxNameLength, place);
    ReadNumber(entry, "price", option.price, kPriceRange, place);
    // The number a type does not use must stay 0, or Value() would hand the machines the wrong one.
    if (option.type == UpgradeType::ProfitMultiplier) {
        // Set before reading, so it stays when the field does not fit: a multiplier of 0.5 lies
        // outside 1 to 1000 and the entry keeps 2.
        option.profitMultiplier = 2.0f;
        ReadNumber(entry, "profitMultiplier", option.profitMultiplier, kMultiplierRange, place);
        ReadNumber(entry, "newProductionSpeed", option.newProductionSpeed, kUnusedRange, place);
    } else {
        // The default works the same way here: a cycle time of 5000 is above 3600, so the entry
        // keeps 1 second.
        option.newProductionSpeed = 1.0f;
        ReadNumber(entry, "newProductionSpeed", option.newProductionSpeed, kCycleRange, place);
        ReadNumber(entry, "profitMultiplier", option.profitMultiplier, kUnusedRange, place);
    }
    // Skipped entries do not get this far, so positions in the result can differ from those in the
    // file: when entry 1 is skipped, entry 2 lands at position 1.
    into.push_back(std::move(option));
}

}  // namespace

std::vector<ScriptableUpgradeOption> UpgradeCatalogue::Read(std::string_view text, std::string_view source,
                                                            int course) {
    std::vector<ScriptableUpgradeOption> options;
    // The last argument turns exceptions off; broken JSON comes back as a discarded value, which
    // the next test catches.
    const json root = json::parse(text, nullptr, false);
    // The order matters: on a const object, operator[] with an absent key is undefined behaviour,
    // so contains() has to pass first.
    if (root.is_discarded() || !root.is_object() || !root.contains("courses") ||
        !root["courses"].is_array()) {
        ty::Log::Error("upgrades '{}': not an object with a list \"courses\"; no upgrades", source);
        return options;
    }
    const json& courses = root["courses"];
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (course < 0 || static_cast<size_t>(course) >= courses.size()) {
        ty::Log::Error("upgrades '{}': course {} is not in the list of {} courses; no upgrades", source,
                       course, courses.size());
        return options;
    }
    const json& entry = courses[static_cast<size_t>(course)];
    if (!entry.is_object() || !entry.contains("upgrades") || !entry["upgrades"].is_array()) {
        ty::Log::Error("upgrades '{}': course {} is not an object with a list \"upgrades\"; no upgrades",
                       source, course);
        return options;
    }
    const json& entries = entry["upgrades"];
    // A list that is too long is cut, not refused, and its first kMaxEntries entries are still
    // used.
    if (entries.size() > kMaxEntries)
        ty::Log::Error("upgrades '{}': course {} lists {} upgrades; only the first {} are read", source,
                       course, entries.size(), kMaxEntries);
    for (size_t i = 0; i < entries.size() && i < kMaxEntries; ++i)
        ReadEntry(entries[i], i, source, options);
    return options;
}

std::vector<ScriptableUpgradeOption> UpgradeCatalogue::Load(const std::filesystem::path& file, int course) {
    const auto text = ty::Files::ReadText(file, kMaxFileBytes);
    if (!text) {
        ty::Log::Error("upgrades '{}' cannot be read; no upgrades", file.string());
        return {};
    }
    // The temporary path string lives until the return expression is finished, so the view Read
    // gets stays valid throughout the call.
    return Read(*text, file.string(), course);
}

}  // namespace KestroGames
