/*
 * Builds the interface for moving on to the next course and connects it to a LevelManager.
 * BuildCourseLevels first settles the player's level, then makes three canvases: the open button,
 * the highlight pointer and the menu. The parts are collected in the returned CourseLevels, and
 * the manager, created last, receives pointers to those it works with. The open and close buttons
 * call the manager, while the move button is handed to it without a handler.
 */
#include "content/CourseLevels.h"

#include <limits>

#include "content/CourseLoader.h"
#include "content/CourseLook.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Economy/ProductionManager.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/BtnPulse.h"
#include "game/Template/ClickOutsideHandler.h"
#include "game/Template/CloseHighlight.h"
#include "game/Template/HighlightButton.h"
#include "game/Template/LevelManager.h"
#include "game/Template/ScaleUpOnEnable.h"

namespace content {

namespace {

using ty::Vec2;
using ty::Vec4;

// Anchors are shares of the parent, with y running upwards, so from this corner a place further
// down has a negative y.
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr float kReferenceHeight = 1920.0f;
// The button's place, x 20–240 and y 1300–1460 from the bottom left, measured from the top left corner.
constexpr Vec2 kButtonCentre{130.0f, 1380.0f - kReferenceHeight};
// With the centre at x 130, half of 220 either side gives 20 to 240. The centre's y is 1380 - 1920
// = -540, that is 540 units below the top edge.
constexpr Vec2 kButtonSize{220.0f, 160.0f};
// The pointer stands just right of the button.
constexpr Vec2 kPointerCentre{310.0f, 1380.0f - kReferenceHeight};
// Half the width is 60, so the pointer spans x 250 to 370 and leaves 10 units free beside the
// button, which ends at 240.
constexpr Vec2 kPointerSize{120.0f, 90.0f};
constexpr Vec2 kPanelSize{800.0f, 700.0f};

constexpr Vec4 kDim{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Vec4 kPanelColour{0.12f, 0.15f, 0.22f, 0.96f};
constexpr Vec4 kNextButtonColour{0.27f, 0.62f, 0.95f, 1.0f};
constexpr Vec4 kPointerColour{1.0f, 0.9f, 0.2f, 1.0f};
constexpr Vec4 kPointerText{0.2f, 0.12f, 0.02f, 1.0f};
constexpr Vec4 kReadyColour{0.25f, 0.75f, 0.35f, 1.0f};
constexpr Vec4 kMissingColour{0.86f, 0.25f, 0.22f, 1.0f};
constexpr Vec4 kCloseColour{0.45f, 0.48f, 0.55f, 1.0f};

// Anchored from corner (0, 0) to corner (1, 1) with no extra size, so the object follows its
// parent's size.
ty::SceneObject& FullScreen(ty::Transform& parent, const char* name) {
    ty::SceneObject& o = ty::SceneObject::Create(name, &parent);
    o.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    return o;
}

// Both markers of the menu are made here at the same spot, so they are to be shown one at a time.
ty::SceneObject& Marker(ty::Transform& panel, const char* name, const char* text, Vec4 colour) {
    using namespace ui;
    ty::SceneObject& marker = Box(panel, name, Vec2(0.5f), Vec2(0, -60), Vec2(560, 90));
    marker.Add<ty::Image>().color = colour;
    Label(marker.GetTransform(), std::string(name) + " text", text, Vec2(0.5f), Vec2(0.0f), Vec2(560, 90),
          44.0f)
        .style.bold = true;
    return marker;
}

// The pointer that draws the eye to the button the first time it is earned. It lives on a canvas of its own
// that outlasts the scene, as the highlight does; a later course's copy gives way to the first.
ty::SceneObject& BuildPointer() {
    using namespace ui;
    // One below the menu's order, so the open menu covers the pointer.
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Highlight canvas", kLevelMenuSortOrder - 1);
    ty::SceneObject& pointer =
        Box(canvas.GetTransform(), "Highlight pointer", kTopLeft, kPointerCentre, kPointerSize);
    ty::Image& look = pointer.Add<ty::Image>();
    look.color = kPointerColour;
    // The pointer only points; it must not catch presses meant for something beneath it.
    look.raycastTarget = false;
    ty::TextLabel& arrow =
        Label(pointer.GetTransform(), "Highlight arrow", "<", Vec2(0.5f), Vec2(0.0f), kPointerSize, 72.0f);
    arrow.color = kPointerText;
    arrow.style.bold = true;
    BtnPulse& pulse = pointer.Add<BtnPulse>();
    pulse.growthBound = 1.15f;
    pulse.shrinkBound = 0.9f;
    pulse.approachSpeed = 0.01f;
    pointer.SetActive(false);
    // The component sits on the canvas object and not on the pointer, so it stays active while the
    // pointer is hidden.
    canvas.GetObject().Add<HighlightButton>().highlight = &pointer;
    return pointer;
}

}  // namespace

// Uses the saved level if it belongs to this course, otherwise the course's own place in the first
// round. If there were 5 course scenes, a stored 7 would match course 2, as 7 % 5 = 2, and give
// level 8. For course 1 the same 7 would not match, and the result would be 1 + 1 = 2.
int CourseLevelNumber(int course) {
    // Read without writing: the scene's loader stores 0 for a new player at its own first frame.
    ty::SettingsStore& settings = ty::Settings();
    const char* key = KestroGames::Player::levelkey;
    const int stored = settings.Has(key) ? settings.GetInt(key) : 0;
    // Negative values are refused, and so is the largest int, because adding 1 to it would
    // overflow.
    if (stored >= 0 && stored < std::numeric_limits<int>::max() && stored % kCourseScenes == course)
        return stored + 1;
    return course + 1;
}

CourseLevels BuildCourseLevels(ty::Transform& root, KestroGames::Player& player,
                               KestroGames::ProductionManager* production, int course) {
    using namespace ui;
    CourseLevels built;
    // Set before the manager is created, so the player it is given already carries the right
    // level.
    player.level = CourseLevelNumber(course);

    ty::Canvas& buttonCanvas = ty::Canvas::CreateScreen("Next course canvas", 0);
    built.buttonCanvas = &buttonCanvas.GetObject();
    ty::SceneObject& open =
        Box(buttonCanvas.GetTransform(), "Next course button", kTopLeft, kButtonCentre, kButtonSize);
    open.Add<ty::Image>().color = kNextButtonColour;
    ty::TextLabel& openText = Label(open.GetTransform(), "Next course button text", "Next course", Vec2(0.5f),
                                    Vec2(0.0f), kButtonSize, 46.0f);
    openText.style.bold = true;
    openText.style.wrap = true;
    built.openButton = &open.Add<ty::Button>();
    // Whatever closes the pointer when the menu opens also closes it when the button is pressed.
    built.pointer = &BuildPointer();

    ty::Canvas& menuCanvas = ty::Canvas::CreateScreen("Next course menu canvas", kLevelMenuSortOrder);
    // Backdrop and panel both hang under this one object, so the manager can show or hide the
    // whole menu through a single pointer.
    ty::SceneObject& menu = FullScreen(menuCanvas.GetTransform(), "Next course menu");
    built.menu = &menu;
    // A tap beside the panel closes the menu; the dimmed backdrop catches it.
    ty::SceneObject& backdrop = FullScreen(menu.GetTransform(), "Next course menu outside");
    backdrop.Add<ty::Image>().color = kDim;
    backdrop.Add<KestroGames::ClickOutsideHandler>().closeMenusAtFirstFrame = false;

    // A sibling of the backdrop and not its child, so a press on the panel does not count as one
    // beside it.
    ty::SceneObject& panel =
        Box(menu.GetTransform(), "Next course panel", Vec2(0.5f), Vec2(0.0f), kPanelSize);
    panel.Add<ty::Image>().color = kPanelColour;
    panel.Add<CloseHighlight>();
    ScaleUpOnEnable& pop = panel.Add<ScaleUpOnEnable>();
    pop._maxScale = 1.08f;
    pop.noSound = true;
    ty::Transform& p = panel.GetTransform();
    Label(p, "Next course title", "Next course", Vec2(0.5f), Vec2(0, 280), Vec2(700, 90), 64.0f).style.bold =
        true;
    // The hint and the price start empty; the manager is given both labels further down.
    built.hint = &Label(p, "Next course hint", "", Vec2(0.5f), Vec2(0, 170), Vec2(720, 90), 42.0f);
    built.hint->style.wrap = true;
    ty::SceneObject& priceRow = Box(p, "Next course price", Vec2(0.5f), Vec2(0, 60), Vec2(420, 90));
    ty::SceneObject& coin =
        Box(priceRow.GetTransform(), "Next course coin", Vec2(0.0f, 0.5f), Vec2(45, 0), Vec2(70, 70));
    ty::Image& coinLook = coin.Add<ty::Image>();
    coinLook.color = kCoin;
    coinLook.raycastTarget = false;
    built.price = &Label(priceRow.GetTransform(), "Next course price text", "", Vec2(0.5f), Vec2(40, 0),
                         Vec2(320, 90), 60.0f);
    built.price->style.bold = true;
    // These two share one place in the panel, and the manager gets both.
    built.available = &Marker(p, "Next course available", "Ready to move on", kReadyColour);
    built.notAvailable = &Marker(p, "Next course not available", "Not yet", kMissingColour);

    built.moveButton =
        &MakeButton(p, "Next course move", "Move on", Vec2(0.5f), Vec2(0, -200), Vec2(420, 120));
    // A calmer pulse than the pointer's: bounds of 0.97 and 1.06 against 0.9 and 1.15, and a speed
    // of 0.004 against 0.01.
    BtnPulse& movePulse = built.moveButton->GetObject().Add<BtnPulse>();
    movePulse.growthBound = 1.06f;
    movePulse.shrinkBound = 0.97f;
    movePulse.approachSpeed = 0.004f;
    built.closeButton = &MakeButton(p, "Next course close", "X", Vec2(1.0f), Vec2(-55, -55), Vec2(90, 90));
    // Relies on MakeButton putting an image on the button's own object, as the result is not
    // tested.
    built.closeButton->GetObject().Get<ty::Image>()->color = kCloseColour;

    // An object of its own under the scene's root, outside the canvases, so hiding the menu or the
    // button does not switch the manager off.
    ty::SceneObject& managerObject = ty::SceneObject::Create("Level manager", &root);
    auto& manager = managerObject.Add<KestroGames::LevelManager>();
    manager.price = LoadCourseLook(course).price;
    manager.player = &player;
    // Passed on as it comes, without a test for null.
    manager.productionManager = production;
    manager.nextLevelCanvas = built.buttonCanvas;
    manager.menu = &menu;
    manager.nextLevelButton = built.moveButton;
    manager.available = built.available;
    manager.notAvailable = built.notAvailable;
    manager.hintText = built.hint;
    manager.priceText = built.price;
    // Tells the manager how many scenes come before the first course; together with the number of
    // course scenes it places a course among all the scenes.
    manager.firstCourseScene = kScenesBeforeCourses;
    manager.courseScenes = kCourseScenes;
    built.manager = &manager;
    // Both handlers refer to the manager itself, which is why the two buttons are connected only
    // after it exists.
    built.openButton->onClick.Add(&manager, [&manager] { manager.OpenMenu(); });
    built.closeButton->onClick.Add(&manager, [&manager] { manager.CloseMenu(); });
    return built;
}

}  // namespace content
