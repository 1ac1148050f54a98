/*
 * Builds the shop's widgets in code and returns pointers to them, leaving the behaviour to
 * ShopManager. BuildShopPanel lays out the backdrop, the card and its two tabs, then adds an
 * animator that scales the card by its name. BuildShopCardTemplate makes the separate item card
 * that the manager receives as its prefab. CourseShop connects the returned buttons, grids and
 * hints, and the panel stays switched off until it is opened.
 */
#include "content/CourseShopPanel.h"

#include <memory>

#include "content/CourseShop.h"
#include "content/UiKit.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AnimationController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Shop/ShopGrid.h"
#include "game/Shop/ShopItemButton.h"
#include "game/Shop/ShopManager.h"
#include "game/Template/ScaleUpOnEnable.h"

namespace content {

namespace {

using L = CourseShopLayout;
using ty::Vec2;
using ty::Vec3;
using ty::Vec4;

constexpr Vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Vec4 kCardColour{0.12f, 0.14f, 0.2f, 0.97f};
constexpr Vec4 kItemFace{0.96f, 0.93f, 0.86f, 1.0f};
constexpr Vec4 kHighlight{1.0f, 0.78f, 0.18f, 1.0f};
constexpr Vec4 kLockShade{0.05f, 0.05f, 0.08f, 0.45f};
constexpr Vec4 kVideoMark{0.86f, 0.22f, 0.2f, 1.0f};
constexpr Vec4 kTickColour{0.22f, 0.72f, 0.35f, 1.0f};
// Also the delay before the preview's swell, so changing it moves both together.
constexpr float kOpenSeconds = 0.25f;
constexpr float kCloseSeconds = 0.15f;
constexpr float kPreviewSize = 470.0f;
// The preview ends 620 below the card's top, the tab buttons cover 630 to 730 and the tab area
// starts at 740; move these values together or the rows overlap.
constexpr float kTabsY = -680.0f;      // from the card's top
constexpr float kTabsBottom = 740.0f;  // the tabs' area starts this far below the card's top

// Presses pass through by default, so a decorative plate does not take them from the button it
// lies on.
ty::Image& Plate(ty::SceneObject& o, Vec4 colour, bool catchesPresses = false) {
    auto& image = o.Add<ty::Image>();
    image.color = colour;
    image.raycastTarget = catchesPresses;
    return image;
}

// The animator of the card's scale: closed (nothing), a swell open past its size and back, a quick
// shrink closed that tells the shop when it is over.
ty::AnimationController& AddOpenAnimation(ty::SceneObject& shopParent) {
    auto opening = std::make_shared<ty::AnimationClip>("Open", kOpenSeconds);
    // The keys find their object by the name "Card", so it must match the box made in
    // BuildShopPanel. The swell peaks at 0.7 * 0.25 = 0.175 seconds and settles at full size at
    // 0.25.
    opening->ScaleKey("Card", 0.0f, Vec3(0.0f))
        .ScaleKey("Card", 0.7f * kOpenSeconds, Vec3(1.06f))
        .ScaleKey("Card", kOpenSeconds, Vec3(1.0f));
    auto closing = std::make_shared<ty::AnimationClip>("Close", kCloseSeconds);
    // The event sits on the last key, so the shop hears of the closing only when the card has
    // shrunk to nothing.
    closing->ScaleKey("Card", 0.0f, Vec3(1.0f))
        .ScaleKey("Card", kCloseSeconds, Vec3(0.0f))
        .Event(kCloseSeconds, std::string(ShopManager::kClosedEvent));
    // A clip of no length whose single key holds the card at zero scale.
    auto closed = std::make_shared<ty::AnimationClip>("Closed", 0.0f);
    closed->ScaleKey("Card", 0.0f, Vec3(0.0f));

    auto& anim = shopParent.Add<ty::AnimationController>();
    const std::string open(ShopManager::kOpenParameter);
    anim.AddState("Closed", closed);
    anim.AddState("Opening", opening);
    anim.AddState("Closing", closing);
    anim.AddBool(open);
    // One switch drives the whole cycle. Turning it on during the closing goes straight back to
    // opening; otherwise the closing clip runs out and rests in "Closed".
    anim.AddTransition("Closed", "Opening").WhenBool(open, true);
    anim.AddTransition("Opening", "Closing").WhenBool(open, false);
    anim.AddTransition("Closing", "Opening").WhenBool(open, true);
    anim.AddTransition("Closing", "Closed").AfterClip();
    return anim;
}

// A tab: the hint that more items come with a video, and under it the grid of cards.
void BuildTab(ty::Transform& card, const char* name, ty::SceneObject*& tab, ty::Transform*& grid,
              ty::SceneObject*& hint) {
    tab = &ty::SceneObject::Create(name, &card);
    tab->Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    // Inset by 30 at the left, right and bottom and by 740 at the top, which leaves 940 x 790 of
    // the 1000 x 1560 card.
    tab->Get<ty::UiRect>()->SetOffsets(Vec2(30.0f, 30.0f), Vec2(-30.0f, -kTabsBottom));
    ty::TextLabel& hintText =
        ui::Label(tab->GetTransform(), std::string(name) + " unlock hint", "Watch a video to unlock an item",
                  Vec2(0.5f, 1.0f), Vec2(0.0f, -0.5f * L::kUnlockHintHeight), Vec2(900.0f, 80.0f), 44.0f);
    hintText.raycastTarget = false;
    hint = &hintText.GetObject();
    ty::SceneObject& gridObject = ty::SceneObject::Create(std::string(name) + " grid", &tab->GetTransform());
    auto& rect = gridObject.Add<ty::UiRect>();
    rect.Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    // The grid starts below the hint's 100, so 690 of the tab's 790 height is left for cards.
    rect.SetOffsets(Vec2(0.0f), Vec2(0.0f, -L::kUnlockHintHeight));
    auto& layout = gridObject.Add<KestroGames::ShopGrid>();
    layout.cellSize = Vec2(L::kCardSize);
    layout.spacing = Vec2(L::kCardGap);
    layout.columns = L::kColumns;
    const float rowWidth = float(L::kColumns) * L::kCardSize + float(L::kColumns - 1) * L::kCardGap;
    // Centres the row: four cards and three gaps take 4 * 200 + 3 * 20 = 860, the tab is 1000 - 60
    // = 940 wide, so 40 is left on each side. The 60 is the tab's two side insets and must change
    // with them.
    layout.padding = Vec2(0.5f * (L::kPanelSize.x - 60.0f - rowWidth), 10.0f);
    grid = &gridObject.GetTransform();
}

}  // namespace

ShopPanelParts BuildShopPanel(ty::Transform& canvas) {
    ShopPanelParts parts;
    ty::SceneObject& shopParent = ty::SceneObject::Create("Shop panel", &canvas);
    shopParent.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    Plate(shopParent, kBackdrop, true);  // presses on the dimmed course stay in the shop
    parts.shopParent = &shopParent;

    ty::SceneObject& card = ui::Box(shopParent.GetTransform(), "Card", Vec2(0.5f), Vec2(0.0f), L::kPanelSize);
    Plate(card, kCardColour, true);
    card.GetTransform().SetLocalScale(Vec3(0.0f));  // closed until its animation opens it
    ty::Transform& c = card.GetTransform();
    ui::Label(c, "Shop title", "Shop", Vec2(0.5f, 1.0f), Vec2(0.0f, -75.0f), Vec2(600.0f, 110.0f), 76.0f)
        .raycastTarget = false;
    parts.closeButton =
        &ui::MakeButton(c, "Close shop", "X", Vec2(1.0f, 1.0f), Vec2(-85.0f, -75.0f), Vec2(110.0f, 110.0f));

    ty::SceneObject& preview = ui::Box(c, "Preview", Vec2(0.5f, 1.0f),
                                       Vec2(0.0f, -150.0f - 0.5f * kPreviewSize), Vec2(kPreviewSize));
    parts.preview = &Plate(preview, Vec4(1.0f));
    // The figure swells a little once the card has opened.
    auto& pop = preview.Add<ScaleUpOnEnable>();
    pop._maxScale = 1.08f;
    pop.scaleSpeed = 1.5f;
    pop.delayTimer = kOpenSeconds;
    pop.noSound = true;

    parts.hatsButton =
        &ui::MakeButton(c, "Hats tab", "Hats", Vec2(0.5f, 1.0f), Vec2(-170.0f, kTabsY), Vec2(300.0f, 100.0f));
    parts.colorsButton = &ui::MakeButton(c, "Colours tab", "Colours", Vec2(0.5f, 1.0f), Vec2(170.0f, kTabsY),
                                         Vec2(300.0f, 100.0f));
    BuildTab(c, "Hats", parts.hatsTab, parts.hatsGrid, parts.hatsHint);
    BuildTab(c, "Colours", parts.colorsTab, parts.colorsGrid, parts.colorsHint);
    // Both tabs fill the same area, so they start hidden and one is switched on when it is chosen.
    parts.hatsTab->SetActive(false);
    parts.colorsTab->SetActive(false);

    parts.animator = &AddOpenAnimation(shopParent);
    // Off before it is returned, so BuildCourseShop can add the turntable to the preview and set
    // its fields before it is enabled.
    shopParent.SetActive(false);
    return parts;
}

// The card itself is the item button, while the unlock button is a child with its own presses.
// Each mark is a separate object, so the item button can show or hide it alone.
KestroGames::ShopItemButton& BuildShopCardTemplate() {
    ty::SceneObject& card = ty::SceneObject::CreateTemplate("Shop card");
    card.Add<ty::UiRect>().Configure(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(L::kCardSize));
    Plate(card, kItemFace, true);
    auto& button = card.Add<KestroGames::ShopItemButton>();
    button.itemButton = &card.Add<ty::Button>();
    ty::Transform& t = card.GetTransform();
    const float s = L::kCardSize;

    // The highlight: a frame of four bars round the card.
    ty::SceneObject& highlight = ui::Box(t, "Highlight", Vec2(0.5f), Vec2(0.0f), Vec2(s));
    const float bar = 10.0f;
    // Each bar's centre lies half its thickness inside the edge, so a bar of 10 centred at 5
    // covers 0 to 10 and the frame never grows past the card.
    Plate(ui::Box(highlight.GetTransform(), "Top", Vec2(0.5f, 1.0f), Vec2(0.0f, -0.5f * bar), Vec2(s, bar)),
          kHighlight);
    Plate(ui::Box(highlight.GetTransform(), "Bottom", Vec2(0.5f, 0.0f), Vec2(0.0f, 0.5f * bar), Vec2(s, bar)),
          kHighlight);
    Plate(ui::Box(highlight.GetTransform(), "Left", Vec2(0.0f, 0.5f), Vec2(0.5f * bar, 0.0f), Vec2(bar, s)),
          kHighlight);
    Plate(ui::Box(highlight.GetTransform(), "Right", Vec2(1.0f, 0.5f), Vec2(-0.5f * bar, 0.0f), Vec2(bar, s)),
          kHighlight);
    button.selectedImage = &highlight;

    // 164 square and raised by 6, which leaves 18 at each side, 24 below and 12 above.
    button.itemImage =
        &Plate(ui::Box(t, "Picture", Vec2(0.5f), Vec2(0.0f, 6.0f), Vec2(s - 36.0f)), Vec4(1.0f));

    // 180 square, ending where the highlight's bars begin, so the shade leaves the frame
    // uncovered.
    ty::SceneObject& lock = ui::Box(t, "Lock", Vec2(0.5f), Vec2(0.0f), Vec2(s - 2.0f * bar));
    Plate(lock, kLockShade);
    button.lockedImage = &lock;

    // Covers 12 to 56 from the left and top edges, just inside the frame.
    ty::SceneObject& tick = ui::Box(t, "Tick", Vec2(0.0f, 1.0f), Vec2(34.0f, -34.0f), Vec2(44.0f));
    Plate(tick, kTickColour);
    ui::Label(tick.GetTransform(), "Tick mark", "\u2713", Vec2(0.5f), Vec2(0.0f), Vec2(44.0f), 36.0f)
        .raycastTarget = false;
    button.unlockCheck = &tick;

    ty::Button& unlock =
        ui::MakeButton(t, "Unlock", "Unlock", Vec2(0.5f, 0.0f), Vec2(0.0f, 40.0f), Vec2(s - 40.0f, 56.0f));
    // MakeButton returns only the button, so its label has to be looked up among the children.
    if (ty::TextLabel* text = unlock.GetObject().FindInChildren<ty::TextLabel>(true))
        text->SetFontSize(34.0f);
    button.unlockButton = &unlock;

    // Stands in the corner opposite the tick: it starts 108 from the left edge, well past the
    // tick's end at 56.
    ty::SceneObject& video =
        ui::Box(t, "Video mark", Vec2(1.0f, 1.0f), Vec2(-50.0f, -28.0f), Vec2(84.0f, 40.0f));
    Plate(video, kVideoMark);
    ui::Label(video.GetTransform(), "Video text", "Video", Vec2(0.5f), Vec2(0.0f), Vec2(84.0f, 40.0f), 26.0f)
        .raycastTarget = false;
    button.unlockAd = &video;
    return button;
}

}  // namespace content
