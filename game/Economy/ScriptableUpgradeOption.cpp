/*
 * Maps upgrade types to their names and back, with the type's number as the index into
 * kUpgradeTypeNames.
 */
#include "game/Economy/ScriptableUpgradeOption.h"

namespace KestroGames {

std::string_view UpgradeTypeName(UpgradeType type) {
    const auto index = static_cast<size_t>(type);
    return index < kUpgradeTypeNames.size() ? kUpgradeTypeNames[index] : std::string_view("Unknown");
}

// The match is exact and minds capitals: "MoreSpeed" gives type 1, "morespeed" gives nothing.
std::optional<UpgradeType> UpgradeTypeNamed(std::string_view name) {
    for (size_t i = 0; i < kUpgradeTypeNames.size(); ++i) {
        if (kUpgradeTypeNames[i] == name)
            return static_cast<UpgradeType>(i);
    }
    return std::nullopt;
}

}  // namespace KestroGames
