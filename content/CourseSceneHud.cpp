#include "content/CourseSceneHud.h"

#include "content/CourseStore.h"
#include "content/UiKit.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace content {

namespace {

using ty::Vec2;
using ty::Vec3;

// The top bar: every panel's centre sits this far below the top edge.
constexpr float kTopBarY = -90.0f;
// The best panel at the top right: its caption over its number.
constexpr Vec2 kBestPanel{-200.0f, kTopBarY};
constexpr Vec2 kBestPanelSize{360.0f, 150.0f};
constexpr Vec2 kBestNumber{-200.0f, kTopBarY - 20.0f};
constexpr float kBestNumberFont = 60.0f;
constexpr float kFlyingFont = 110.0f;

// Spins the flying best while the spiral runs; back upright when switched off, so the flight that
// follows is not tilted.
class CelebrationSpin : public ty::Component {
  public:
    float degreesPerSecond = 720.0f;
    void OnFrame() override { GetTransform().Rotate(Vec3(0, 0, 1), degreesPerSecond * ty::Time::Delta()); }
    void OnDisabled() override { GetTransform().SetLocalRotation(ty::IdentityRotation()); }
};

// Hides `target` while any of `panels` shows. The list is filled when the scene is built.
class StepAsideForPanels : public ty::Component {
  public:
    ty::Ref<ty::SceneObject> target;
    std::vector<ty::Ref<ty::SceneObject>> panels;

    void OnFrame() override {
        if (!target)
            return;
        bool covered = false;
        for (const ty::Ref<ty::SceneObject>& panel : panels)
            covered = covered || (panel && panel->IsActiveInTree());
        if (target->IsActive() == covered)
            target->SetActive(!covered);
    }
};

void BuildBestPanel(ty::Transform& root, CourseHud& hud) {
    using namespace ui;
    ty::SceneObject& panel = Box(root, "Best panel", Vec2(1.0f, 1.0f), kBestPanel, kBestPanelSize);
    panel.Add<ty::Image>().color = kPanel;
    hud.bestCaption = &Label(panel.GetTransform(), "Best caption", "Best", Vec2(0.5f, 1.0f), Vec2(0, -28),
                             Vec2(340, 50), 36.0f);
    hud.best = &Label(root, "Best score", "0", Vec2(1.0f, 1.0f), kBestNumber, Vec2(340, 90), kBestNumberFont);

    // The celebration's marks are children of the canvas like the flying text, so their local positions
    // share its frame; the landing mark is anchored where the number is and follows it when the screen
    // changes shape.
    hud.bestFlightStart = &Box(root, "Best flight start", Vec2(0.5f), Vec2(0, 250), Vec2(10)).GetTransform();
    hud.bestFlightEnd = &Box(root, "Best flight end", Vec2(1.0f, 1.0f), kBestNumber, Vec2(10)).GetTransform();
    hud.bestFlying = &Label(root, "New best", "", Vec2(0.5f), Vec2(0, 250), Vec2(600, 160), kFlyingFont);
    CelebrationSpin& spin = hud.bestFlying->GetObject().Add<CelebrationSpin>();
    spin.SetEnabled(false);
    hud.bestAnimator = &spin;
    hud.bestLandingScale = kBestNumberFont / kFlyingFont;
    hud.bestFlying->GetObject().SetActive(false);
}

}  // namespace

CourseHud BuildCourseHud() {
    using namespace ui;
    CourseHud hud;
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Course canvas");
    hud.canvas = &canvas;
    ty::Transform& root = canvas.GetTransform();

    // The whole screen between the top bar and the store strip is where a drag pans the camera.
    constexpr float kTopBarHeight = 220.0f;
    constexpr float kStrip = CourseStoreLayout::kStripHeight;
    ty::SceneObject& drag = ty::SceneObject::Create("Drag area", &root);
    hud.dragArea = &drag.Add<ty::UiRect>();
    hud.dragArea->Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f, 0.5f * (kStrip - kTopBarHeight)),
                            Vec2(0.0f, -kTopBarHeight - kStrip));

    ty::SceneObject& wallet = Box(root, "Wallet", Vec2(0.0f, 1.0f), Vec2(230, kTopBarY), Vec2(400, 120));
    wallet.Add<ty::Image>().color = kPanel;
    ty::SceneObject& icon = Box(wallet.GetTransform(), "Coin icon", Vec2(0.0f, 0.5f), Vec2(60, 0), Vec2(80));
    icon.Add<ty::Image>().color = kCoin;
    hud.walletIcon = &icon.GetTransform();
    hud.money = &Label(wallet.GetTransform(), "Money", "0", Vec2(0.5f), Vec2(40, 0), Vec2(280, 110), 64.0f);

    hud.score = &Label(root, "Run score", "0", Vec2(0.5f, 1.0f), Vec2(0, kTopBarY), Vec2(300, 120), 80.0f);
    BuildBestPanel(root, hud);

    hud.follow = &MakeButton(root, "Follow", "", Vec2(1.0f, 0.0f), Vec2(-130, kStrip + 130), Vec2(200, 200));
    hud.followOn = &Label(hud.follow->GetTransform(), "Following", "Follow\nON", Vec2(0.5f), Vec2(0.0f),
                          Vec2(200), 40.0f)
                        .GetObject();
    hud.followOff = &Label(hud.follow->GetTransform(), "Not following", "Follow\nOFF", Vec2(0.5f), Vec2(0.0f),
                           Vec2(200), 40.0f)
                         .GetObject();

    ty::SceneObject& zoom =
        Box(root, "Zoom", Vec2(1.0f, 0.5f), CourseHudLayout::kZoomPosition, CourseHudLayout::kZoomSize);
    zoom.Add<ty::Image>().color = kPanel;
    ty::SceneObject& fill = Box(zoom.GetTransform(), "Zoom fill", Vec2(0.5f, 0.0f), Vec2(0, 0), Vec2(60, 0));
    ty::UiRect& fillRect = *fill.Get<ty::UiRect>();
    fillRect.Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    ty::Image& fillImage = fill.Add<ty::Image>();
    fillImage.color = kButton;
    fillImage.raycastTarget = false;
    hud.zoom = &zoom.Add<ty::Slider>();
    hud.zoom->direction = ty::SliderDirection::BottomToTop;
    hud.zoom->fillRect = &fillRect;
    return hud;
}

void KeepZoomClearOfPanels(const CourseHud& hud, const std::vector<ty::SceneObject*>& panels) {
    if (!hud.zoom || !hud.canvas)
        return;
    auto& aside =
        ty::SceneObject::Create("Zoom step aside", &hud.canvas->GetTransform()).Add<StepAsideForPanels>();
    aside.target = &hud.zoom->GetObject();
    aside.panels.reserve(panels.size());
    for (ty::SceneObject* panel : panels) {
        if (panel)
            aside.panels.emplace_back(panel);
    }
}

}  // namespace content
