// CourseShopPanel: the shop panel's widgets — a dimmed backdrop that keeps presses off the course, the
// centred card that opens and closes through the animator's "open" switch, the title and close button,
// the preview picture, the two tab buttons and, per tab, the unlock hint above the grid of item cards —
// and the item card template. Used by CourseShop.
#pragma once

#include "engine/math/Math.h"

namespace ty {
class AnimationController;
class Button;
class Image;
class SceneObject;
class Transform;
}  // namespace ty
namespace KestroGames {
class ShopItemButton;
}

namespace content {

struct ShopPanelParts {
    ty::SceneObject* shopParent = nullptr;  // switched off
    ty::AnimationController* animator = nullptr;
    ty::Button* closeButton = nullptr;
    ty::Image* preview = nullptr;
    ty::Button* hatsButton = nullptr;
    ty::Button* colorsButton = nullptr;
    ty::SceneObject* hatsTab = nullptr;
    ty::SceneObject* colorsTab = nullptr;
    ty::Transform* hatsGrid = nullptr;
    ty::Transform* colorsGrid = nullptr;
    ty::SceneObject* hatsHint = nullptr;
    ty::SceneObject* colorsHint = nullptr;
};

ShopPanelParts BuildShopPanel(ty::Transform& canvas);
KestroGames::ShopItemButton& BuildShopCardTemplate();

}  // namespace content
