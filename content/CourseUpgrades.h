// CourseUpgrades: the course's upgrade menu — its open button on the HUD (left edge, under the privacy
// button) with the "can buy" marker and the highlight pointer, and the centred menu on a canvas of its own
// above the HUD: title, close button, the scrolling rows and the all-bought notice. The catalogue is the
// course's entry of data/upgrades.json; purchases are kept per course level and applied to the machines
// again as the menu is built, so build it after the machines are set up.
#pragma once

#include <filesystem>

#include "engine/core/Transform.h"

namespace ty {
class Canvas;
}  // namespace ty

namespace KestroGames {
class Player;
class ProductionManager;
class UpgradeMenu;
}  // namespace KestroGames

namespace content {

// Places in the course canvas's units (1080 × 1920 reference, origin bottom left).
namespace CourseUpgradesLayout {
inline constexpr float kOpenButtonLeft = 20.0f;
inline constexpr float kOpenButtonRight = 240.0f;
inline constexpr float kOpenButtonBottom = 1480.0f;
inline constexpr float kOpenButtonTop = 1640.0f;
inline constexpr float kReferenceHeight = 1920.0f;
inline constexpr int kMenuSortOrder = 10;
inline constexpr float kRowStep = 250.0f;  // the rows' deltaY
}  // namespace CourseUpgradesLayout

struct CourseUpgradesOptions {
    ty::Transform* root = nullptr;  // the course root (the menu's logic lives under it)
    ty::Canvas* hud = nullptr;      // the course canvas that holds the open button
    KestroGames::Player* player = nullptr;
    KestroGames::ProductionManager* production = nullptr;
    int course = 0;  // 0–4: which of the five catalogues
    // The catalogue file; data/upgrades.json when empty.
    std::filesystem::path catalogue;
};

struct CourseUpgrades {
    KestroGames::UpgradeMenu* menu = nullptr;
    ty::Canvas* canvas = nullptr;
};

CourseUpgrades BuildCourseUpgrades(const CourseUpgradesOptions& options);

}  // namespace content
