/*
 * Turns JSON text into Unlockable groups that carry their configured numbers and the right count
 * of machines. Load reads the file and hands its text to ReadCourse, which picks one course and
 * passes that object to ReadGroups; Read goes straight there with the text of a single course.
 * Broken JSON or a wrong outer shape is logged and gives an empty list, so a caller can't tell it
 * from a course without groups except by the log.
 */
#include "game/Economy/ProductionCatalogue.h"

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

constexpr size_t kMaxFileBytes = size_t(1) << 20;
constexpr size_t kMaxTypeLength = 32;
constexpr Range kPriceRange{0.0, 2000000000.0};
constexpr Range kGrowthRange{0.0, 1000.0};          // priceMultiplier and timeMultiplier
constexpr Range kEarningsRange{0.0, 1000000000.0};  // baseEarnings and earningsMultiplier
// The lower bound stays above zero because ProductionMachine pays nothing on a cycle time that is
// not positive.
constexpr Range kSpawnTimeRange{0.01, 3600.0};
constexpr Range kLevelStepRange{0.0, 10000.0};
constexpr Range kMaxLevelRange{1.0, 10000.0};
// Keeps the count positive and small, so the cast to size_t and the resize in ReadGroups can't go
// wild.
constexpr Range kMachinesRange{1.0, double(ProductionCatalogue::kMaxMachines)};

std::vector<Unlockable> ReadGroups(const json& root, std::string_view source);

}  // namespace

std::vector<Unlockable> ProductionCatalogue::Read(std::string_view text, std::string_view source) {
    // With exceptions off, malformed JSON comes back as a discarded value, which ReadGroups turns
    // down.
    return ReadGroups(json::parse(text, nullptr, false), source);
}

std::vector<Unlockable> ProductionCatalogue::ReadCourse(std::string_view text, std::string_view source,
                                                        int course) {
    const json root = json::parse(text, nullptr, false);
    // The key is tested before the lookup: operator[] on a const json with a missing key is
    // undefined behaviour.
    if (root.is_discarded() || !root.is_object() || !root.contains("courses") ||
        !root["courses"].is_array()) {
        ty::Log::Error("machine groups '{}': not an object with a list \"courses\"; no machine groups",
                       source);
        return {};
    }
    const json& courses = root["courses"];
    // With five courses, 0 to 4 pass. The sign is tested before the cast, which would wrap a
    // negative index.
    if (course < 0 || size_t(course) >= courses.size()) {
        ty::Log::Error("machine groups '{}': course {} is not among its {} courses; no machine groups",
                       source, course, courses.size());
        return {};
    }
    // The longer name lets messages from ReadGroups say which course they mean.
    return ReadGroups(courses[size_t(course)], fmt::format("{} course {}", source, course));
}

std::vector<Unlockable> ProductionCatalogue::Load(const std::filesystem::path& file, int course) {
    const auto text = ty::Files::ReadText(file, kMaxFileBytes);
    if (!text) {
        ty::Log::Error("machine groups '{}' cannot be read; no machine groups", file.string());
        return {};
    }
    return ReadCourse(*text, file.string(), course);
}

namespace {

std::vector<Unlockable> ReadGroups(const json& root, std::string_view source) {
    std::vector<Unlockable> groups;
    if (root.is_discarded() || !root.is_object() || !root.contains("groups") || !root["groups"].is_array()) {
        ty::Log::Error("machine groups '{}': not an object with a list \"groups\"; no machine groups",
                       source);
        return groups;
    }
    const json& entries = root["groups"];
    // A skipped entry leaves no gap in the result: if entry 1 of three is bad, entry 2 becomes
    // group 1, while messages keep the index from the file.
    for (size_t i = 0; i < entries.size(); ++i) {
        const json& entry = entries[i];
        if (!entry.is_object()) {
            ty::Log::Error("machine groups '{}': entry {} skipped: it is {}, not an object", source, i,
                           ty::JsonFields::Describe(entry));
            continue;
        }
        const std::string entryName = fmt::format("group {}", i);
        const ty::JsonFields::Place place{source, entryName};
        std::string typeName;
        ty::JsonFields::ReadText(entry, "productionType", typeName, kMaxTypeLength, place);
        const auto type = ProductionTypeSettings::TypeNamed(typeName);
        if (!type || *type == ProductionType::None) {
            ty::Log::Error(
                "machine groups '{}': entry {} skipped: \"productionType\" \"{}\" is not a machine kind",
                source, i, ty::JsonFields::Cut(typeName));
            continue;
        }
        Unlockable group;
        ProductionSettings& s = group.productionSettings;
        s.productionType = *type;
        ReadNumber(entry, "basePrice", s.basePrice, kPriceRange, place);
        ReadNumber(entry, "priceMultiplier", s.priceMultiplier, kGrowthRange, place);
        ReadNumber(entry, "baseEarnings", s.baseEarnings, kEarningsRange, place);
        ReadNumber(entry, "earningsMultiplier", s.earningsMultiplier, kEarningsRange, place);
        ReadNumber(entry, "spawnTime", s.spawnTime, kSpawnTimeRange, place);
        ReadNumber(entry, "timeMultiplier", s.timeMultiplier, kGrowthRange, place);
        ReadNumber(entry, "newMachineAfterLevel", s.newMachineAfterLevel, kLevelStepRange, place);
        // Set before the read because an unfit field keeps the value already there; the struct's
        // own default of 0 would otherwise become the last level.
        s.maxLevel = 100;
        ReadNumber(entry, "maxLevel", s.maxLevel, kMaxLevelRange, place);
        int machines = 1;
        ReadNumber(entry, "machines", machines, kMachinesRange, place);
        // The machines are default-constructed here; only their number comes from the file.
        group.production.resize(static_cast<size_t>(machines));
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace

}  // namespace KestroGames
