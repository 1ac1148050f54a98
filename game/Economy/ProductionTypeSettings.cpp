/*
 * Converts machine kinds to their names and back through kTypeNames, where a kind's number is its
 * index.
 */
#include "game/Economy/ProductionTypeSettings.h"

namespace KestroGames {

std::string_view ProductionTypeSettings::NameOf(ProductionType type) {
    // A negative value becomes a huge size_t, so the single comparison below rejects both ends.
    const auto index = static_cast<size_t>(type);
    return index < kTypeNames.size() ? kTypeNames[index] : std::string_view("Unknown");
}

std::optional<ProductionType> ProductionTypeSettings::TypeNamed(std::string_view name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        if (kTypeNames[i] == name)
            return static_cast<ProductionType>(i);
    }
    return std::nullopt;
}

}  // namespace KestroGames
