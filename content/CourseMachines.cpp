/*
 * Builds the production side of a course: the strip of ground, the catcher that closes menus, the
 * pictures of the machine kinds, and a group of machines for each entry of manager.unlockables.
 * BuildGroup is where the parts meet: it lays out plinths and models, gives each machine a
 * ProductionMachine, and ties the MachineGroup to its press target and its menu. Group and machine
 * indices link the scene to the manager's numbers, so the loops follow the order of its lists.
 * Panels and markers start hidden, and MachineYard::ShowGroups is called once, after the last
 * group has been added.
 */
#include "content/CourseMachines.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "content/CourseScene.h"
#include "content/CourseStage.h"
#include "content/MachineModels.h"
#include "content/MachineStroke.h"
#include "content/UiKit.h"
#include "engine/core/SceneObject.h"
#include "engine/press/PressArea.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/SceneGraphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Economy/MachineGroup.h"
#include "game/Economy/MachineYard.h"
#include "game/Economy/NumberShortener.h"
#include "game/Economy/ProductionImages.h"
#include "game/Economy/ProductionMachine.h"
#include "game/Economy/ProductionManager.h"
#include "game/Economy/UnlockableClickHelper.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/ClickOutsideHandler.h"

namespace content {

namespace {

using KestroGames::ProductionMenuElement;
using KestroGames::ProductionType;
using KestroGames::ProductionUpgradeMenu;
using L = CourseMachineLayout;
using ty::Vec2;
using ty::Vec3;
using ty::Vec4;

constexpr Vec4 kBarBack{0.2f, 0.22f, 0.26f, 1.0f};
constexpr Vec4 kBarFill{0.35f, 0.85f, 0.4f, 1.0f};
constexpr Vec4 kMarker{0.3f, 0.9f, 0.35f, 1.0f};
constexpr Vec4 kPlinth{0.62f, 0.62f, 0.6f, 1.0f};
// Added to the stroke phase once per place in the group, so the third machine runs 0.74 ahead of
// the first.
constexpr float kStepBetweenMachines = 0.37f;
constexpr float kTextSize = 36.0f;
// World canvases face the course camera, which looks along +x: their +x runs along the course (+z).
constexpr Vec3 kFacingCamera{0.0f, -90.0f, 0.0f};
constexpr Vec3 kPictureView{1.0f, -0.35f, 0.45f};
constexpr int kPicturePixels = 128;

// Position and turn are local to the parent, so the panel faces the camera only while its parents
// are not turned themselves, as is the case for the groups built here.
ty::Canvas& WorldPanel(ty::SceneObject& parent, const char* name, Vec3 position, Vec2 size) {
    ty::Canvas& canvas = ty::Canvas::CreateWorld(name, size, 100.0f, &parent.GetTransform());
    canvas.sortOrder = L::kWorldPanelSortOrder;
    canvas.GetTransform().SetLocalPosition(position);
    canvas.GetTransform().SetLocalEuler(kFacingCamera);
    return canvas;
}

// A panel filling its menu canvas; a press on it stays on it (the press area in front of the course
// plane is nearer than any hazard behind the menu).
ty::SceneObject& Panel(ty::Canvas& canvas, const char* name) {
    ty::SceneObject& panel = ty::SceneObject::Create(name, &canvas.GetTransform());
    panel.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    panel.Add<ty::Image>().color = ui::kPanel;
    panel.Add<ty::PressArea>(Vec3(L::kMenuSize, 20.0f), Vec3(0.0f));
    panel.SetActive(false);
    return panel;
}

ty::TextLabel& Text(ty::SceneObject& parent, const char* name, std::string_view text, Vec2 position,
                    Vec2 size, float fontSize = kTextSize) {
    return ui::Label(parent.GetTransform(), name, text, Vec2(0.5f), position, size, fontSize);
}

// The button is made with an empty caption, and that caption becomes the element's price text, so
// the price appears on the button itself.
ProductionMenuElement& UnlockPanel(ty::Canvas& canvas, ProductionType type) {
    ty::SceneObject& panel = Panel(canvas, "Unlock panel");
    auto& element = panel.Add<ProductionMenuElement>();
    Text(panel, "Name", DisplayName(type), Vec2(0, 85), Vec2(360, 60), 42.0f).style.bold = true;
    Text(panel, "Offer", "Unlock", Vec2(0, 30), Vec2(360, 50));
    ty::Button& button =
        ui::MakeButton(panel.GetTransform(), "Unlock button", "", Vec2(0.5f), Vec2(0, -60), Vec2(320, 100));
    element.button = &button;
    element.priceText = button.GetObject().FindInChildren<ty::TextLabel>(true);
    return element;
}

// Fills every field of the menu element that the upgrade view needs: level, earnings, cycle time,
// progress and price. The texts given here are only starting values; the element holds pointers to
// the labels so that they can be changed later.
ProductionMenuElement& UpgradePanel(ty::Canvas& canvas, ProductionType type) {
    ty::SceneObject& panel = Panel(canvas, "Upgrade panel");
    auto& element = panel.Add<ProductionMenuElement>();
    Text(panel, "Name", DisplayName(type), Vec2(0, 98), Vec2(360, 50), 38.0f).style.bold = true;
    element.levelText = &Text(panel, "Level", "Level 1", Vec2(0, 55), Vec2(360, 44));
    ty::SceneObject& coin =
        ui::Box(panel.GetTransform(), "Earnings coin", Vec2(0.5f), Vec2(-150, 12), Vec2(34));
    coin.Add<ty::Image>().color = ui::kCoin;
    // Three items share this row without touching: the coin covers x -167 to -133, the earnings
    // -130 to 10 and the cycle time 45 to 175. Aligning the earnings left keeps short numbers next
    // to the coin.
    ty::TextLabel& earnings = Text(panel, "Earnings", "0", Vec2(-60, 12), Vec2(140, 44));
    earnings.style.horizontal = ty::HorizontalAlign::Left;
    element.earningsText = &earnings;
    ty::TextLabel& speed = Text(panel, "Cycle time", "5.0s", Vec2(110, 12), Vec2(130, 44));
    speed.style.horizontal = ty::HorizontalAlign::Right;
    element.speedText = &speed;

    ty::SceneObject& bar = ui::Box(panel.GetTransform(), "Progress", Vec2(0.5f), Vec2(0, -28), Vec2(320, 22));
    bar.Add<ty::Image>().color = kBarBack;
    // The fill has the same size as its back, so a full amount covers the bar exactly.
    ty::SceneObject& fill = ui::Box(bar.GetTransform(), "Progress fill", Vec2(0.5f), Vec2(0), Vec2(320, 22));
    ty::Image& fillImage = fill.Add<ty::Image>();
    fillImage.color = kBarFill;
    fillImage.fill = ty::ImageFill::Horizontal;
    element.progressParent = &bar;
    element.fillImage = &fillImage;

    ty::Button& button =
        ui::MakeButton(panel.GetTransform(), "Upgrade button", "", Vec2(0.5f), Vec2(0, -82), Vec2(320, 70));
    element.button = &button;
    element.priceText = button.GetObject().FindInChildren<ty::TextLabel>(true);
    return element;
}

// The padlock with the group's price beside it, shown while the group is for sale.
ty::SceneObject& LockSign(ty::SceneObject& group, float basePrice, float halfWidth) {
    // Padlock and tag stand 0.3 beyond the group's edge on the -z side, so they do not cover the
    // first machine however many the group has. Both hang under one object, which lets the menu
    // show or hide them together.
    ty::SceneObject& sign = ty::SceneObject::Create("Lock sign", &group.GetTransform());
    BuildPadlock(sign, Vec3(-0.9f, 0.0f, -halfWidth - 0.3f));
    ty::Canvas& tag = WorldPanel(sign, "Price tag", Vec3(-0.9f, 0.55f, -halfWidth - 0.3f), Vec2(190, 70));
    ty::SceneObject& back = ty::SceneObject::Create("Price tag back", &tag.GetTransform());
    back.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    // Only a label: a press on it goes on to the group behind it, as a press on the padlock does.
    ty::Image& backImage = back.Add<ty::Image>();
    backImage.color = ui::kPanel;
    backImage.raycastTarget = false;
    const std::string price = "$" + KestroGames::NumberShortener::ConvertIntoWriting(basePrice, 2);
    ui::Label(back.GetTransform(), "Price", price, Vec2(0.5f), Vec2(0.0f), Vec2(190, 70), 40.0f)
        .raycastTarget = false;
    return sign;
}

// A green arrow over the group that bobs while the group's next purchase can be paid.
ty::SceneObject& Marker(ty::SceneObject& group) {
    ty::SceneObject& marker = ty::SceneObject::Create("Upgrade available", &group.GetTransform());
    marker.GetTransform().SetLocalPosition(Vec3(-0.6f, 2.25f, 0.0f));
    // The stroke is on the parent of arrow and stem, so the two bob as one piece.
    marker.Add<MachineStroke>(MachineStroke::Kind::Swing, Vec3(0, 0.2f, 0), 1.2f);
    ty::SceneObject& arrow = ty::SceneObject::Create("Arrow", &marker.GetTransform());
    // The cone is turned over and the stem sits above it, so the arrow points down at the group.
    arrow.GetTransform().SetLocalEuler(Vec3(180.0f, 0.0f, 0.0f));
    arrow.Add<ty::MeshRenderer>(ty::Meshes::Cone(0.22f, 0.35f), Paint("marker", kMarker, 0.6f));
    ty::SceneObject& stem = ty::SceneObject::Create("Stem", &marker.GetTransform());
    stem.GetTransform().SetLocalPosition(Vec3(0.0f, 0.3f, 0.0f));
    stem.Add<ty::MeshRenderer>(ty::Meshes::Box(Vec3(0.1f, 0.3f, 0.1f)), Paint("marker", kMarker, 0.6f));
    marker.SetActive(false);
    return marker;
}

// Builds one group from manager.unlockables[index]. The MachineGroup gets its manager, index and
// player first, then its machines, the press target and last the menu with its panels, marker and
// lock sign. `index` must be within the list, as it is used unchecked.
KestroGames::MachineGroup& BuildGroup(ty::SceneObject& parent, KestroGames::ProductionManager& manager,
                                      KestroGames::Player& player, size_t index) {
    KestroGames::Unlockable& numbers = manager.unlockables[index];
    const ProductionType type = numbers.productionSettings.productionType;
    ty::SceneObject& object =
        ty::SceneObject::Create(fmt::format("Machine group {}", index), &parent.GetTransform());
    object.GetTransform().SetLocalPosition(
        Vec3(L::kYardDepth, CourseLayout::kFloorTop, L::GroupCentre(index)));
    auto& group = object.Add<KestroGames::MachineGroup>();
    group.manager = &manager;
    group.groupIndex = index;
    group.player = &player;

    const size_t count = numbers.production.size();
    // Centres the row on the group's origin. With three machines and a spacing of s, halfWidth is
    // 1.5 s and the places are -s, 0 and s; with one machine the place is 0.
    const float halfWidth = 0.5f * L::kMachineSpacing * float(count);
    group.machineObjects.reserve(count);
    for (size_t m = 0; m < count; ++m) {
        const float z = -halfWidth + L::kMachineSpacing * (float(m) + 0.5f);
        // A concrete plinth marks every machine's place, so a group still for sale reads as a site.
        ty::SceneObject& plinth = ty::SceneObject::Create("Plinth", &object.GetTransform());
        plinth.GetTransform().SetLocalPosition(Vec3(0.0f, 0.03f, z));
        plinth.Add<ty::MeshRenderer>(ty::Meshes::Box(Vec3(1.2f, 0.06f, 1.4f)),
                                     Paint("plinth", kPlinth, 0.1f));
        ty::SceneObject& machine = BuildMachineModel(type, object, Vec3(0.0f, 0.06f, z));
        // Machines of one group work out of step, as real ones would.
        std::vector<MachineStroke*> strokes;
        machine.FindAllInChildren(strokes, true);
        // The step is added to the phase and does not replace it, so the moving parts of one
        // machine keep their timing relative to each other.
        for (MachineStroke* stroke : strokes)
            stroke->phase += kStepBetweenMachines * float(m);
        // The two indices tell the component which entry of the manager's lists it stands for.
        // Machines are added to machineObjects in the same order, so place m there is machine m
        // here too.
        auto& pays = machine.Add<KestroGames::ProductionMachine>();
        pays.manager = &manager;
        pays.groupIndex = index;
        pays.machineIndex = m;
        pays.player = &player;
        group.machineObjects.emplace_back(&machine);
    }
    // Every part of the group, its empty places included, is one press target.
    ty::SceneObject& pressTarget = ty::SceneObject::Create("Press target", &object.GetTransform());
    // Reaches from -halfWidth - 0.6 to halfWidth + 0.2 along the course. The shift of -0.2 makes
    // it longer on the -z side, where the lock sign stands at -halfWidth - 0.3, so the sign's
    // place along the course is covered.
    pressTarget.Add<ty::PressArea>(Vec3(1.2f, 2.4f, 2.0f * halfWidth + 0.8f), Vec3(-0.2f, 1.2f, -0.2f));
    pressTarget.Add<KestroGames::UnlockableClickHelper>().unlockable = &group;

    // The group already stands at the yard's depth, so that is subtracted to bring the menu to its
    // own depth in the course.
    ty::Canvas& menuCanvas =
        WorldPanel(object, "Menu", Vec3(L::kMenuDepth - L::kYardDepth, L::kMenuHeight, 0.0f), L::kMenuSize);
    // The menu component is on the canvas object, which stays active while both of its panels are
    // hidden.
    auto& menu = menuCanvas.GetObject().Add<ProductionUpgradeMenu>();
    menu.unlockUI = &UnlockPanel(menuCanvas, type);
    menu.upgradeUI = &UpgradePanel(menuCanvas, type);
    menu.upgradeAvailable = &Marker(object);
    // Unlike the panels and the marker, the sign is not switched off when it is built.
    menu.unlockSprite = &LockSign(object, numbers.productionSettings.basePrice, halfWidth);
    group.productionUpgradeMenu = &menu;
    return group;
}

// A strip of packed earth behind the course plane that the machines stand on.
void BuildYard() {
    ty::SceneObject& yard = ty::SceneObject::Create("Machine yard");
    // The box is 0.2 thick and centred 0.1 below the floor's top, so its upper face is level with
    // the floor.
    yard.GetTransform().SetPosition(Vec3(L::kYardDepth, CourseLayout::kFloorTop - 0.1f, 2.0f));
    yard.Add<ty::MeshRenderer>(ty::Meshes::Box(Vec3(1.8f, 0.2f, 48.0f)),
                               Paint("yard earth", {0.58f, 0.5f, 0.38f, 1.0f}, 0.05f));
}

// A full-screen catcher below every other canvas: a press that no menu, button or machine takes closes the
// open menus. It is the background: for the camera's pan and the presses on the world it is no widget.
void BuildMenuCloser() {
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Menu closer", L::kMenuCloserSortOrder);
    ty::SceneObject& catcher = ty::SceneObject::Create("Outside the menus", &canvas.GetTransform());
    catcher.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    ty::Image& image = catcher.Add<ty::Image>();
    // The image is fully transparent but still there to take presses; the course behind it stays
    // visible.
    image.color = Vec4(0.0f);
    image.background = true;
    catcher.Add<KestroGames::ClickOutsideHandler>();
}

// One machine of every kind pictured once for the interface. The models are a template: never drawn in
// the course, never running, and the picture finds their mesh renderers (it skips hidden objects); the
// pictures outlive it.
void BuildProductionImages() {
    // The pictures are made once and reused: when an instance exists already, no second set of
    // models is built.
    if (KestroGames::ProductionImages::Instance)
        return;
    ty::SceneObject& holder = ty::SceneObject::Create("Production images");
    auto& images = holder.Add<KestroGames::ProductionImages>();
    ty::SceneObject& models = ty::SceneObject::CreateTemplate("Production image models");
    ty::SceneGraphics* graphics = ty::SceneGraphics::Find();
    const size_t kinds = KestroGames::ProductionTypeSettings::kTypeNames.size();
    images.productionTypeSettings.reserve(kinds - 1);
    // Kind 0 is left out, which is why one place fewer is reserved than there are names.
    for (size_t k = 1; k < kinds; ++k) {
        const auto type = static_cast<ProductionType>(k);
        ty::SceneObject& subject = BuildMachineModel(type, models, Vec3(0.0f));
        KestroGames::ProductionImages::Picture picture;
        picture.type = type;
        // Without scene graphics the kind is still listed, only with no picture requested, so the
        // list keeps one entry for each kind from 1 on.
        if (graphics)
            picture.sprite = graphics->RequestPicture(subject, kPicturePixels, kPicturePixels, kPictureView);
        images.productionTypeSettings.push_back(picture);
    }
}

}  // namespace

// The first six centres are set by hand; later groups follow every 5.5 m beyond the last. Group 6
// stands at 26 + 5.5 = 31.5 and group 7 at 37.
float CourseMachineLayout::GroupCentre(size_t group) {
    constexpr std::array<float, 6> kCentres{8.5f, -9.5f, 14.5f, -15.5f, 20.5f, 26.0f};
    return group < kCentres.size() ? kCentres[group]
                                   : kCentres.back() + 5.5f * float(group + 1 - kCentres.size());
}

CourseMachines BuildCourseMachines(ty::SceneObject& productionObject, KestroGames::ProductionManager& manager,
                                   KestroGames::Player& player) {
    CourseMachines machines;
    BuildYard();
    BuildMenuCloser();
    BuildProductionImages();
    auto& yard = productionObject.Add<KestroGames::MachineYard>();
    yard.manager = &manager;
    machines.groups.reserve(manager.unlockables.size());
    yard.groups.reserve(manager.unlockables.size());
    // Each group is added to both lists at the index of its unlockable, so the same index finds it
    // in either list and in the manager.
    for (size_t i = 0; i < manager.unlockables.size(); ++i) {
        KestroGames::MachineGroup& group = BuildGroup(productionObject, manager, player, i);
        machines.groups.push_back(&group);
        yard.groups.emplace_back(&group);
    }
    // Has to come last: the yard needs its manager and the complete list of groups before it shows
    // them.
    yard.ShowGroups();
    return machines;
}

}  // namespace content
