// CourseShop: the skin and colour shop in the course scene — the open-shop button on the HUD's left edge
// (shown once the tutorial has been played), the centred panel on its own screen canvas (above the HUD)
// with the turning preview figure, the two tabs with their grids of item cards, and the course figure
// dressed in what the player chose. Items come from data/shop.json (`catalogueFile`).
//
// Reference canvas places (1080 x 1920, origin bottom left): the open button at x 20-240, y 1120-1280.
#pragma once

#include <filesystem>

#include "content/GameData.h"
#include "engine/math/Math.h"

class ShopManager;
class Tutorial;

namespace ty {
class Button;
class Canvas;
class Puppet;
class SceneObject;
class Transform;
}  // namespace ty
namespace KestroGames {
class SkinCharacter;
}

namespace content {

class ShopPreviewTurntable;

struct CourseShopLayout {
    static constexpr ty::Vec2 kOpenButtonCentre{130.0f, 1200.0f};  // from the bottom left
    static constexpr ty::Vec2 kOpenButtonSize{220.0f, 160.0f};
    static constexpr int kSortOrder = 10;  // the panel's canvas: above the HUD, below toasts and ads
    static constexpr ty::Vec2 kPanelSize{1000.0f, 1560.0f};
    static constexpr float kCardSize = 200.0f;
    static constexpr float kCardGap = 20.0f;
    static constexpr int kColumns = 4;
    static constexpr float kUnlockHintHeight = 100.0f;  // above each grid until every item is unlocked
    static constexpr int kCardPicturePixels = 160;
    static constexpr int kPreviewPixels = 384;
};

struct CourseShopOptions {
    ty::Canvas* hud = nullptr;             // where the open button goes (required)
    ty::Transform* worldParent = nullptr;  // where the shop's objects go (null: the scene root)
    ty::Puppet* figure = nullptr;          // the course figure the shop dresses (required)
    Tutorial* tutorial = nullptr;          // null: the scene's tutorial
    std::filesystem::path catalogueFile = GameDataFile("shop.json");
};

struct CourseShop {
    ShopManager* manager = nullptr;
    ty::Button* openButton = nullptr;
    ty::Button* closeButton = nullptr;
    ty::Button* hatsTab = nullptr;
    ty::Button* colorsTab = nullptr;
    ty::Canvas* canvas = nullptr;
    KestroGames::SkinCharacter* character = nullptr;
    KestroGames::SkinCharacter* preview = nullptr;
    ShopPreviewTurntable* turntable = nullptr;
};

// Builds the shop; it starts (loads the items' state, dresses the figure, makes the cards) with its first
// frame. Without a HUD canvas or a figure nothing is built and the log says why.
CourseShop BuildCourseShop(const CourseShopOptions& options);

}  // namespace content
