#include "content/CourseShop.h"

#include "content/CourseShopPanel.h"
#include "content/CourseShopPreview.h"
#include "content/CourseShopWear.h"
#include "content/Humanoid.h"
#include "content/UiKit.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/puppet/Puppet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/Shop/ShopCatalogue.h"
#include "game/Shop/ShopManager.h"
#include "game/Template/ScaleUpOnEnable.h"
#include "game/Tutorial.h"

namespace content {

namespace {

using L = CourseShopLayout;
using ty::Vec2;

// The open button on the HUD's left edge; it pops in when the tutorial is over.
ty::Button& BuildOpenButton(ty::Canvas& hud) {
    // Placed from the top, as the other left-edge buttons are, so a taller screen keeps it under them.
    const Vec2 fromTopLeft(L::kOpenButtonCentre.x, L::kOpenButtonCentre.y - ty::Canvas::kReferenceSize.y);
    ty::Button& button = ui::MakeButton(hud.GetTransform(), "Open shop", "Shop", Vec2(0.0f, 1.0f),
                                        fromTopLeft, L::kOpenButtonSize);
    auto& pop = button.GetObject().Add<ScaleUpOnEnable>();
    pop._maxScale = 1.2f;
    pop.noSound = true;
    button.GetObject().SetActive(false);  // the shop shows it once the tutorial has been played
    return button;
}

// The preview figure: a mannequin of the course figure that stays switched off, pictured by the turntable.
ty::SceneObject& BuildPreviewFigure(ty::Transform* worldParent) {
    ty::SceneObject& stage = ty::SceneObject::Create("Shop preview stage", worldParent);
    stage.SetActive(false);
    HumanoidOptions options;
    options.name = "Preview figure";
    return BuildHumanoidMannequin(&stage.GetTransform(), options);
}

}  // namespace

CourseShop BuildCourseShop(const CourseShopOptions& options) {
    CourseShop shop;
    if (!options.hud || !options.figure) {
        ty::Log::Error("course shop: {} is missing; the scene has no shop",
                       options.hud ? "the figure" : "the HUD canvas");
        return shop;
    }
    Tutorial* tutorial = options.tutorial ? options.tutorial : ty::FindFirst<Tutorial>(true);

    const ShopWearLooks looks = MakeShopWearLooks(KestroGames::ShopCatalogue::Load(options.catalogueFile));
    PictureShopItems(looks, L::kCardPicturePixels);
    shop.character = &DressFigure(options.figure->GetObject(), looks);
    ty::SceneObject& previewFigure = BuildPreviewFigure(options.worldParent);
    shop.preview = &DressFigure(previewFigure, looks);

    ty::Canvas& canvas = ty::Canvas::CreateScreen("Shop canvas", L::kSortOrder);
    shop.canvas = &canvas;
    const ShopPanelParts panel = BuildShopPanel(canvas.GetTransform());
    auto& turntable = panel.preview->GetObject().Add<ShopPreviewTurntable>();
    turntable.subject = &previewFigure;
    turntable.image = panel.preview;
    turntable.pixels = L::kPreviewPixels;
    shop.turntable = &turntable;

    // Built switched off so the manager wakes configured; its start runs with the next frame.
    ty::SceneObject& managerObject = ty::SceneObject::Create("Shop", options.worldParent);
    managerObject.SetActive(false);
    auto& manager = managerObject.Add<ShopManager>();
    manager.shopItems = ShopItemsOf(looks);
    manager.shopItemButtonPrefab = &BuildShopCardTemplate();
    manager.colorsGridParent = panel.colorsGrid;
    manager.hatsGridParent = panel.hatsGrid;
    manager.colorsParent = panel.colorsTab;
    manager.hatsParent = panel.hatsTab;
    manager.shopParent = panel.shopParent;
    manager.shopOpenAnim = panel.animator;
    manager.character = shop.character;
    manager.previewCharacter = shop.preview;
    manager.tutorial = tutorial;
    manager.unlockAllRemoveObjects = {panel.hatsHint, panel.colorsHint};
    shop.manager = &manager;

    shop.openButton = &BuildOpenButton(*options.hud);
    manager.openShopButton = &shop.openButton->GetObject();
    shop.openButton->onClick.Add(&manager, [&manager] { manager.OpenShop(); });
    shop.closeButton = panel.closeButton;
    shop.closeButton->onClick.Add(&manager, [&manager] { manager.CloseShop(); });
    shop.hatsTab = panel.hatsButton;
    shop.hatsTab->onClick.Add(&manager, [&manager] { manager.OpenHats(); });
    shop.colorsTab = panel.colorsButton;
    shop.colorsTab->onClick.Add(&manager, [&manager] { manager.OpenColors(); });

    managerObject.SetActive(true);
    return shop;
}

}  // namespace content
