#include "content/CourseUpgrades.h"

#include <array>
#include <memory>
#include <string_view>

#include "content/GameData.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Economy/ProductionManager.h"
#include "game/Economy/UpgradeCatalogue.h"
#include "game/Economy/UpgradeManager.h"
#include "game/Economy/UpgradeMenu.h"
#include "game/Economy/UpgradeMenuElement.h"
#include "game/Economy/UpgradeStore.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/BtnPulse.h"
#include "game/Template/ClickOutsideHandler.h"
#include "game/Template/CloseHighlight.h"
#include "game/Template/HighlightButton.h"
#include "game/Template/JuicyEnableEffect.h"
#include "game/Template/ScaleUpOnEnable.h"

namespace content {

namespace {

using KestroGames::ProductionType;
using KestroGames::UpgradeMenu;
using KestroGames::UpgradeMenuElement;
using ty::Vec2;
using ty::Vec4;
namespace L = CourseUpgradesLayout;

// Between the store strip (its top at 330) and the privacy button (its bottom at 1680).
constexpr Vec2 kPanelSize{980.0f, 1300.0f};
constexpr Vec2 kPanelCentre{0.0f, 50.0f};
constexpr float kHeaderHeight = 170.0f;
constexpr float kListMargin = 30.0f;
constexpr Vec2 kRowSize{900.0f, 230.0f};
constexpr float kPictureSize = 180.0f;
constexpr float kBadgeSize = 80.0f;
constexpr Vec2 kBuyButtonSize{230.0f, 130.0f};

constexpr Vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Vec4 kPanelFace{0.13f, 0.16f, 0.22f, 0.97f};
constexpr Vec4 kRowFace{0.96f, 0.93f, 0.86f, 1.0f};
constexpr Vec4 kRowText{0.22f, 0.15f, 0.06f, 1.0f};
constexpr Vec4 kBuyFace{0.30f, 0.72f, 0.32f, 1.0f};
constexpr Vec4 kCloseFace{0.86f, 0.24f, 0.20f, 1.0f};
constexpr Vec4 kMarkerFace{0.90f, 0.16f, 0.14f, 1.0f};
constexpr float kMarkerSize = 52.0f;
constexpr float kMarkerPulse = 1.2f;
// The marker's centre from the button's top right corner: its pulsing half stays inside the button.
constexpr float kMarkerInset = 0.5f * kMarkerSize * kMarkerPulse + 1.0f;
constexpr float kCaptionDrop = 16.0f;
constexpr Vec4 kOpenFace{0.32f, 0.55f, 0.90f, 1.0f};

// Plain pictures until the machines have drawn ones: each kind in its produce's colour.
constexpr std::array<Vec4, KestroGames::ProductionTypeSettings::kTypeNames.size()> kKindTints{{
    {0.8f, 0.8f, 0.8f, 1.0f},     // None
    {0.86f, 0.18f, 0.16f, 1.0f},  // RedApples
    {0.45f, 0.78f, 0.25f, 1.0f},  // GreenApples
    {0.97f, 0.80f, 0.20f, 1.0f},  // Corn
    {0.95f, 0.68f, 0.18f, 1.0f},  // Pineapple
    {0.99f, 0.90f, 0.35f, 1.0f},  // Banana
    {0.90f, 0.30f, 0.50f, 1.0f},  // Raspberry
    {0.45f, 0.22f, 0.55f, 1.0f},  // Eggplant
    {0.95f, 0.52f, 0.12f, 1.0f},  // Carrot
    {0.85f, 0.72f, 0.45f, 1.0f},  // Wheat
    {0.30f, 0.16f, 0.38f, 1.0f},  // Blackberry
    {0.62f, 0.44f, 0.26f, 1.0f},  // AmazonDelivery (parcels)
}};

struct SpriteTint {
    std::string_view name;
    Vec4 tint;
};
constexpr std::array<SpriteTint, 2> kSpriteTints{{
    {"coins", {1.0f, 0.84f, 0.2f, 1.0f}},
    {"clock", {0.55f, 0.82f, 0.98f, 1.0f}},
}};

ty::TextLabel& RowLabel(ty::Transform& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                        float font, bool bold) {
    ty::TextLabel& label = ui::Label(parent, name, "", anchor, position, size, font);
    label.color = kRowText;
    label.style.bold = bold;
    label.SetAlignment(ty::HorizontalAlign::Left, ty::VerticalAlign::Middle);
    label.raycastTarget = false;
    return label;
}

// The template row, switched off under the list: picture (with its badge and caption), title,
// description and the buy button with the price on it.
UpgradeMenuElement& BuildRowTemplate(ty::UiRect& content) {
    ty::SceneObject& row = ty::SceneObject::Create("Upgrade row", &content.GetTransform());
    row.SetActive(false);
    auto& rect = row.Add<ty::UiRect>();
    rect.Configure(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.5f), Vec2(0.0f, -0.5f * L::kRowStep), kRowSize);
    auto& face = row.Add<ty::Image>();
    face.color = kRowFace;
    auto& element = row.Add<UpgradeMenuElement>();
    element.rectTransform = &rect;
    ty::Transform& t = row.GetTransform();

    ty::SceneObject& picture =
        ui::Box(t, "Picture", Vec2(0.0f, 0.5f), Vec2(25.0f + 0.5f * kPictureSize, 0.0f), Vec2(kPictureSize));
    element.image = &picture.Add<ty::Image>();
    element.image->raycastTarget = false;
    element.pictureText = &ui::Label(picture.GetTransform(), "Picture caption", "", Vec2(0.5f), Vec2(0.0f),
                                     Vec2(kPictureSize - 10.0f, 120.0f), 30.0f);
    element.pictureText->style.bold = true;
    element.pictureText->color = kRowText;
    ty::SceneObject& badge =
        ui::Box(picture.GetTransform(), "Badge", Vec2(1.0f, 1.0f), Vec2(-10.0f, -10.0f), Vec2(kBadgeSize));
    element.extraImage = &badge.Add<ty::Image>();
    element.extraImage->raycastTarget = false;
    ty::TextLabel& badgeMark =
        ui::Label(badge.GetTransform(), "Badge mark", ">>", Vec2(0.5f), Vec2(0.0f), Vec2(kBadgeSize), 40.0f);
    badgeMark.style.bold = true;
    badgeMark.color = kRowText;

    const float textLeft = 40.0f + kPictureSize + 15.0f;
    const float textWidth = kRowSize.x - textLeft - kBuyButtonSize.x - 40.0f;
    element.titleText = &RowLabel(t, "Title", Vec2(0.0f, 0.5f), Vec2(textLeft + 0.5f * textWidth, 55.0f),
                                  Vec2(textWidth, 70.0f), 38.0f, true);
    element.descriptionText =
        &RowLabel(t, "Description", Vec2(0.0f, 0.5f), Vec2(textLeft + 0.5f * textWidth, -35.0f),
                  Vec2(textWidth, 110.0f), 32.0f, false);

    ty::SceneObject& buy =
        ui::Box(t, "Buy", Vec2(1.0f, 0.5f), Vec2(-25.0f - 0.5f * kBuyButtonSize.x, 0.0f), kBuyButtonSize);
    auto& buyFace = buy.Add<ty::Image>();
    buyFace.color = kBuyFace;
    element.button = &buy.Add<ty::Button>();
    element.button->targetGraphic = &buyFace;
    element.priceText =
        &ui::Label(buy.GetTransform(), "Price", "$0", Vec2(0.5f), Vec2(0.0f), kBuyButtonSize, 46.0f);
    element.priceText->style.bold = true;
    element.priceText->raycastTarget = false;
    return element;
}

// The open button in its place on the left edge, with the marker on its corner.
ty::Button& BuildOpenButton(ty::Transform& hud, UpgradeMenu& menu) {
    const Vec2 size(L::kOpenButtonRight - L::kOpenButtonLeft, L::kOpenButtonTop - L::kOpenButtonBottom);
    const Vec2 centre(0.5f * (L::kOpenButtonLeft + L::kOpenButtonRight),
                      0.5f * (L::kOpenButtonBottom + L::kOpenButtonTop) - L::kReferenceHeight);
    // Anchored to the top left corner, as the wallet and the privacy button above it are.
    ty::Button& open = ui::MakeButton(hud, "Upgrades button", "Upgrades", Vec2(0.0f, 1.0f), centre, size);
    open.Get<ty::Image>()->color = kOpenFace;
    if (ty::TextLabel* caption = open.FindInChildren<ty::TextLabel>(true)) {
        caption->SetFontSize(40.0f);
        caption->style.bold = true;
        // A little low, to leave the marker its corner.
        caption->GetTransform().SetLocalPosition({0.0f, -kCaptionDrop, 0.0f});
    }
    // Inside the button's top right corner, so even at its largest pulse it keeps clear of the offline
    // banner just right of the button (x 260 on; the button ends at 240).
    ty::SceneObject& marker = ui::Box(open.GetTransform(), "Upgrade available", Vec2(1.0f, 1.0f),
                                      Vec2(-kMarkerInset, -kMarkerInset), Vec2(kMarkerSize));
    auto& dot = marker.Add<ty::Image>();
    dot.color = kMarkerFace;
    dot.raycastTarget = false;
    ui::Label(marker.GetTransform(), "Mark", "!", Vec2(0.5f), Vec2(0.0f), Vec2(kMarkerSize), 42.0f)
        .style.bold = true;
    auto& pulse = marker.Add<BtnPulse>();
    pulse.growthBound = kMarkerPulse;
    pulse.shrinkBound = 0.9f;
    pulse.approachSpeed = 0.01f;
    marker.SetActive(false);
    menu.upgradeAvailable = &marker;
    open.onClick.Add(&menu, [&menu] { menu.OpenMenu(); });
    return open;
}

// The pointer that shows beside the open button when the guided course levels first offer an upgrade.
ty::SceneObject& BuildHighlightPointer(ty::Transform& hud) {
    const float y = 0.5f * (L::kOpenButtonBottom + L::kOpenButtonTop) - L::kReferenceHeight;
    ty::TextLabel& arrow = ui::Label(hud, "Upgrades pointer", "<", Vec2(0.0f, 1.0f),
                                     Vec2(L::kOpenButtonRight + 60.0f, y), Vec2(100.0f, 140.0f), 120.0f);
    arrow.style.bold = true;
    arrow.color = ui::kCoin;
    ty::SceneObject& pointer = arrow.GetObject();
    auto& pulse = pointer.Add<BtnPulse>();
    pulse.growthBound = 1.25f;
    pulse.shrinkBound = 0.85f;
    pointer.SetActive(false);
    // One highlighter serves every menu of the game; the first course scene makes it.
    if (!HighlightButton::Instance) {
        ty::SceneObject& holder = ty::SceneObject::Create("Highlighter");
        holder.Add<HighlightButton>().highlight = &pointer;
    } else if (!HighlightButton::Instance->highlight) {
        // The pointer of an earlier course went with its scene.
        HighlightButton::Instance->highlight = &pointer;
    }
    return pointer;
}

// Backdrop, panel, header and the list; returns the list's content rectangle.
ty::UiRect& BuildMenuPanel(ty::Transform& canvas, UpgradeMenu& menu) {
    ty::SceneObject& page = ty::SceneObject::Create("Upgrade menu", &canvas);
    page.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    menu.menu = &page;
    // A tap beside the panel lands on the backdrop and closes every open menu; the panel is its sibling,
    // so taps on the panel never reach it.
    ty::SceneObject& backdrop = ty::SceneObject::Create("Backdrop", &page.GetTransform());
    backdrop.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    backdrop.Add<ty::Image>().color = kBackdrop;
    backdrop.Add<KestroGames::ClickOutsideHandler>().closeMenusAtFirstFrame = false;

    ty::SceneObject& panel =
        ui::Box(page.GetTransform(), "Upgrade panel", Vec2(0.5f), kPanelCentre, kPanelSize);
    panel.Add<ty::Image>().color = kPanelFace;
    auto& pop = panel.Add<ScaleUpOnEnable>();
    pop._maxScale = 1.06f;
    pop.noSound = true;
    page.Add<CloseHighlight>();
    ty::Transform& p = panel.GetTransform();
    ty::TextLabel& title = ui::Label(p, "Title", "Upgrades", Vec2(0.5f, 1.0f),
                                     Vec2(0.0f, -0.5f * kHeaderHeight), Vec2(700.0f, kHeaderHeight), 80.0f);
    title.style.bold = true;
    ty::Button& close = ui::MakeButton(p, "Close", "X", Vec2(1.0f, 1.0f), Vec2(-85.0f, -85.0f), Vec2(120.0f));
    close.Get<ty::Image>()->color = kCloseFace;
    close.onClick.Add(&menu, [&menu] { menu.CloseMenu(); });

    ty::SceneObject& list = ty::SceneObject::Create("Upgrade list", &p);
    auto& viewport = list.Add<ty::UiRect>();
    viewport.Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f, -0.5f * kHeaderHeight),
                       Vec2(-2.0f * kListMargin, -kHeaderHeight - 2.0f * kListMargin));
    ty::SceneObject& content = ty::SceneObject::Create("Upgrade rows", &list.GetTransform());
    auto& contentRect = content.Add<ty::UiRect>();
    contentRect.Configure(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f),
                          Vec2(0.0f, L::kRowStep));
    auto& scroll = list.Add<ty::ScrollView>();
    scroll.content = &contentRect;
    scroll.vertical = true;
    scroll.horizontal = false;

    ty::TextLabel& notice = ui::Label(p, "All upgrades bought", "All upgrades bought!", Vec2(0.5f),
                                      Vec2(0.0f), Vec2(800.0f, 200.0f), 64.0f);
    notice.style.bold = true;
    notice.color = ui::kCoin;
    notice.GetObject().Add<KestroGames::JuicyEnableEffect>().growDuration = 0.5f;
    notice.GetObject().SetActive(false);
    menu.allUpgradesBought = &notice.GetObject();
    return contentRect;
}

void TintPictures(UpgradeMenu& menu) {
    for (size_t kind = 0; kind < kKindTints.size(); ++kind)
        menu.productionImages[kind].tint = kKindTints[kind];
    for (KestroGames::ScriptableUpgradeOption& option : menu.upgrades) {
        for (const SpriteTint& known : kSpriteTints) {
            if (option.sprite.name == known.name)
                option.spriteTint = known.tint;
        }
    }
}

}  // namespace

CourseUpgrades BuildCourseUpgrades(const CourseUpgradesOptions& options) {
    CourseUpgrades parts;
    if (options.root == nullptr || options.hud == nullptr || options.player == nullptr) {
        ty::Log::Error("upgrade menu: the course root, its canvas or the player is missing; no upgrade menu");
        return parts;
    }
    ty::SceneObject& holder = ty::SceneObject::Create("Upgrades", options.root);
    auto& manager = holder.Add<KestroGames::UpgradeManager>();
    manager.player = options.player;
    manager.productionManager = options.production;
    auto& menu = holder.Add<UpgradeMenu>();
    menu.upgrademanager = &manager;
    menu.player = options.player;
    menu.productionManager = options.production;
    menu.deltaY = L::kRowStep;
    menu.upgrades = KestroGames::UpgradeCatalogue::Load(
        options.catalogue.empty() ? GameDataFile("upgrades.json") : options.catalogue, options.course);
    TintPictures(menu);
    menu.ownedStore = std::make_shared<KestroGames::UpgradeStore>(ty::Settings(), options.player->GetLevel());
    menu.store = menu.ownedStore.get();

    ty::Transform& hud = options.hud->GetTransform();
    menu.openMenuButton = &BuildOpenButton(hud, menu).GetObject();
    menu.highlightPointer = &BuildHighlightPointer(hud);

    ty::Canvas& canvas = ty::Canvas::CreateScreen("Upgrade menu canvas", L::kMenuSortOrder);
    parts.canvas = &canvas;
    ty::UiRect& content = BuildMenuPanel(canvas.GetTransform(), menu);
    menu.contentHolder = &content;
    menu.itemPrefab = &BuildRowTemplate(content);

    // What was bought before goes back onto the machines, and its rows stay away.
    menu.RestorePurchases();
    menu.SpawnUpgrades();
    // Closed until the player opens it; its backdrop leaves the scene's other menus alone.
    menu.menu->SetActive(false);
    parts.menu = &menu;
    return parts;
}

}  // namespace content
