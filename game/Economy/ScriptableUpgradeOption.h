// ScriptableUpgradeOption: one entry of the upgrade menu's catalogue — a one-time purchase that either sets
// the earnings multiplier of one kind of machine (ProfitMultiplier) or gives that kind a new cycle time
// (MoreSpeed). Entries come from data/upgrades.json (UpgradeCatalogue).
//
// Value() is the one number handed to the machines: the larger of the two numbers, so an entry keeps its
// own number in the field its type uses and 0 in the other (the reader enforces that).
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "game/Economy/ProductionTypeSettings.h"

namespace KestroGames {

enum class UpgradeType : int {
    ProfitMultiplier = 0,
    MoreSpeed = 1,
};

// Names in enumeration order; the names data files and analytics use.
inline constexpr std::array<std::string_view, 2> kUpgradeTypeNames{"ProfitMultiplier", "MoreSpeed"};

std::string_view UpgradeTypeName(UpgradeType type);
std::optional<UpgradeType> UpgradeTypeNamed(std::string_view name);

struct ScriptableUpgradeOption {
    ty::Sprite sprite;          // the entry's picture (for MoreSpeed the small extra picture)
    ty::Vec4 spriteTint{1.0f};  // the picture's colour; a plain picture is told apart by it
    UpgradeType type = UpgradeType::ProfitMultiplier;
    std::string title;
    std::string description;
    float price = 0.0f;
    float profitMultiplier = 0.0f;    // new earnings multiplier (ProfitMultiplier)
    float newProductionSpeed = 0.0f;  // new cycle time in seconds (MoreSpeed)
    ProductionType productionType = ProductionType::None;

    float Value() const { return std::max(profitMultiplier, newProductionSpeed); }
};

}  // namespace KestroGames
