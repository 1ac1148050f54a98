#include "content/CourseScene.h"

#include <iterator>
#include <vector>

#include "content/CourseAds.h"
#include "content/CourseEditorTuning.h"
#include "content/CourseLayers.h"
#include "content/CourseLevels.h"
#include "content/CourseLinks.h"
#include "content/CourseLoader.h"
#include "content/CourseLook.h"
#include "content/CourseProduction.h"
#include "content/CourseSceneHud.h"
#include "content/CourseSceneSave.h"
#include "content/CourseSceneScores.h"
#include "content/CourseSceneSounds.h"
#include "content/CourseShop.h"
#include "content/CourseStage.h"
#include "content/CourseStore.h"
#include "content/CourseTutorial.h"
#include "content/CourseUpgrades.h"
#include "content/DemoCourse.h"
#include "content/GameAnalytics.h"
#include "content/GameSystems.h"
#include "content/HazardTemplates.h"
#include "content/Humanoid.h"
#include "content/ObstacleCatalogueFile.h"
#include "content/PoolTemplates.h"
#include "content/RunLimits.h"
#include "content/RunMonitor.h"
#include "content/ServiceSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Course/BurningRagdoll.h"
#include "game/Course/FollowBottomPlane.h"
#include "game/Course/ObstacleStore.h"
#include "game/Course/ObstacleTemplates.h"
#include "game/Course/ObstacleUI.h"
#include "game/Course/Ragdoll.h"
#include "game/Course/RagdollCollisionHandler.h"
#include "game/Course/RagdollPropulsion.h"
#include "game/Economy/MachineGroup.h"
#include "game/Economy/MapDragController.h"
#include "game/Economy/NumberShortener.h"
#include "game/Economy/ProductionUpgradeMenu.h"
#include "game/SaveLoad/Player.h"

namespace content {

namespace {

using ty::Vec2;
using ty::Vec3;
using ty::Vec4;

constexpr const char* kRampNames[] = {"Ramp 1", "Ramp 2", "Ramp 3", "Ramp 4",
                                      "Ramp 5", "Ramp 6", "Ramp 7", "Ramp 8"};

// A static block of the course: seen, solid, on the given layer.
ty::SceneObject& Block(const char* name, Vec3 centre, Vec3 size, float tiltDegrees, ty::MaterialRef paint,
                       int layer) {
    ty::SceneObject& o = ty::SceneObject::Create(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(centre);
    o.GetTransform().SetEuler({tiltDegrees, 0.0f, 0.0f});
    if (paint)
        o.Add<ty::MeshRenderer>(ty::Meshes::Box(size), std::move(paint));
    o.Add<ty::BoxCollider>().SetSize(size);
    return o;
}

void BuildGround(const CourseLook& look) {
    ty::MaterialRef wood = Paint("ramp wood", look.rampColor);
    ty::MaterialRef stone = Paint("start stone", look.startColor);
    ty::MaterialRef grass = Paint("landing grass", look.groundColor, 0.05f);
    namespace L = CourseLayer;
    const Vec3 start = look.figureStart;
    // The platform ends where ramp 1 begins, so a limp figure pushed off it drops onto the ramp instead of
    // coming to rest on a ledge above it.
    const float startEdge = look.startPlatformEdge;
    const float platformBack = start.z - 1.3f;
    Block("Start platform", {start.x, start.y - 0.2f, 0.5f * (platformBack + startEdge)},
          {1.6f, 0.4f, startEdge - platformBack}, 0.0f, stone, L::Ground);
    // Ramps zig-zag down the course so the figure tumbles a while before it lands.
    for (size_t i = 0; i < look.ramps.size() && i < std::size(kRampNames); ++i) {
        const RampLook& ramp = look.ramps[i];
        Block(kRampNames[i], {0.0f, ramp.y, ramp.z}, {1.6f, 0.3f, ramp.length}, ramp.tilt, wood, L::Ground);
    }
    Block("Landing floor", {0.0f, CourseLayout::kFloorTop - 0.5f, 0.0f}, {2.0f, 1.0f, 40.0f}, 0.0f, grass,
          L::Ground);
    BuildCourseSideWalls();
}

// Fire that shows while the figure burns: it rides on the hips.
ty::SceneObject& BuildFire(ty::Transform& hips) {
    ty::SceneObject& fire = ty::SceneObject::Create("Fire", &hips);
    fire.SetActive(false);
    ty::ParticleSettings s;
    s.looping = true;
    s.ratePerSecond = 60.0f;
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.7f;
    s.speedMin = 0.5f;
    s.speedMax = 1.5f;
    s.gravity = -0.6f;
    s.sizeStart = 0.35f;
    s.sizeEnd = 0.05f;
    s.colorStart = Vec4(1.0f, 0.65f, 0.15f, 1.0f);
    s.colorEnd = Vec4(0.9f, 0.15f, 0.05f, 0.0f);
    s.coneAngle = 35.0f;
    s.emitRadius = 0.25f;
    s.maxParticles = 64;
    fire.Add<ty::ParticleEffect>(s).playOnEnable = true;
    return fire;
}

// The catcher below the figure: it trails under the hips and shows once they drop below the lowest hazard.
FollowBottomPlane& BuildBottomPlane(Ragdoll& ragdoll, MapDragController& camera) {
    ty::SceneObject& plane = ty::SceneObject::Create("Bottom plane");
    // It meets the figure only, so falling coins never land on it while it is hidden.
    plane.SetLayer(CourseLayer::InverseIgnoreRagdoll);
    plane.Add<ty::BoxCollider>().SetSize({2.0f, 0.2f, 60.0f});
    ty::SceneObject& look = ty::SceneObject::Create("Bottom plane look", &plane.GetTransform());
    look.GetTransform().SetLocalPosition({0.0f, 0.1f, 0.0f});
    look.Add<ty::MeshRenderer>(ty::Meshes::Box({1.8f, 0.05f, 60.0f}),
                               Paint("catcher", {0.95f, 0.85f, 0.4f, 1}));
    auto& follow = plane.Add<FollowBottomPlane>();
    follow.visibleMesh = &look;
    follow.target = &ragdoll.hips->GetTransform();
    follow.ragdoll = &ragdoll;
    follow.mapDragController = &camera;
    follow.layerMask = 1u << CourseLayer::Ragdoll;
    return follow;
}

}  // namespace

std::string CourseSceneName(int course) {
    return course == 0 ? std::string(kCourseSceneName) : kCourseSceneName + std::to_string(course);
}

void BuildCourseScene(int course) {
    const CourseLook look = LoadCourseLook(course);
    ty::Engine& engine = ty::Engine::Current();
    InstallGameSystems(engine);
    DefineCourseLayers();

    // Built inactive and woken at the end, so every component wakes configured.
    ty::SceneObject& courseObject = ty::SceneObject::Create("Course");
    courseObject.SetActive(false);
    ty::Transform& root = courseObject.GetTransform();

    BuildGround(look);
    // The kinds' templates, tuned from the catalogue: the store sells copies of them. A demo arrangement,
    // when one is asked for, stands on the course from the start.
    KestroGames::Tumbleyard::ObstacleTemplates templates;
    RegisterHazardTemplates(templates);
    KestroGames::Tumbleyard::ObstacleCatalogueEntries catalogue = LoadObstacleCatalogue(templates);
    if (DemoCourseChosen())
        PlaceDemoCourse(&root, look);
    BuildCourseSun(look);
    BuildCourseBackdrop(look);
    ty::Camera& camera = BuildCourseCamera(look.CameraPosition(), CourseLayout::kCameraFieldOfView);
    camera.SetClearColor(look.skyColor);

    HumanoidOptions figure;
    figure.name = "Ragdoll";
    figure.position = look.figureStart;
    ty::Puppet& puppet = BuildHumanoid(&root, figure);

    CourseHud hud = BuildCourseHud();

    // A new player's wallet holds the first purchase; a saved course brings its own wallet.
    const CourseEditorTuning editorTuning = LoadCourseEditorTuning();
    ty::SceneObject& profile = ty::SceneObject::Create("Player", &root);
    auto& player = profile.Add<KestroGames::Player>();
    player.moneyText = hud.money;
    player.money = editorTuning.startingMoney;
    hud.money->SetText(KestroGames::NumberShortener::ConvertIntoWriting(player.money, 2));
    // Read once: the figure and the save keep to the same box.
    const RunLimits limits = LoadRunLimits(look.figureStart);
    BuildCourseSave(root, player, limits);
    BuildCourseLoader(player);
    const CourseProduction production = BuildCourseProduction(root, player, course);
    std::vector<ty::SceneObject*> machinePanels;
    for (KestroGames::MachineGroup* group : production.machines.groups) {
        if (!group || !group->productionUpgradeMenu)
            continue;
        const KestroGames::ProductionUpgradeMenu& menu = *group->productionUpgradeMenu;
        for (const auto& panel : {menu.unlockUI, menu.upgradeUI}) {
            if (panel)
                machinePanels.push_back(&panel->GetObject());
        }
    }
    KeepZoomClearOfPanels(hud, machinePanels);
    BuildCourseLevels(root, player, production.manager, course);
    BuildCourseUpgrades({.root = &root,
                         .hud = hud.canvas,
                         .player = &player,
                         .production = production.manager,
                         .course = course});

    const ServiceSettings services = LoadServiceSettings();
    BuildCourseScores(root, hud, services);
    EnsureCourseSoundManager();
    EnsureAnalytics(services);
    BuildCourseAds(*hud.canvas, LoadCourseAdSettings());

    ty::SceneObject& cameraRig = ty::SceneObject::Create("Map drag", &root);
    auto& drag = cameraRig.Add<MapDragController>();
    drag.mapCamera = &camera;
    drag.mapRect = hud.dragArea;
    drag.zoomSlider = hud.zoom;
    drag.followImage = hud.followOn;
    drag.notFollowImage = hud.followOff;
    drag.zLimits = look.cameraZLimits;
    drag.minZoom = CourseLayout::kCameraNarrowestView;
    drag.maxZoom = CourseLayout::kCameraWidestView;
    // A player who has not touched the camera yet sees the figure all the way down.
    drag.followAtStart = true;
    // The slider starts where the camera's field of view stands (1 = fully zoomed in).
    hud.zoom->SetValueWithoutNotify(1.0f - (CourseLayout::kCameraFieldOfView - drag.minZoom) /
                                               (drag.maxZoom - drag.minZoom));
    drag.dragSpeed = 0.03f;
    // No hazard stands below the floor: the catcher shows only for a figure that left the course.
    drag.minYposition = CourseLayout::kFloorTop - 2.0f;
    if (!puppet.muscles.empty())
        drag.ragdollCharacter = &puppet.muscles[0].rigidbody->GetTransform();
    hud.follow->onClick.Add(&drag, [&drag] { drag.OnToggleChanged(); });

    // The endless cycle: rest check and reset, the launcher, the catcher, the burning look.
    ty::SceneObject& figureObject = puppet.GetObject();
    auto& ragdoll = figureObject.Add<Ragdoll>();
    ragdoll.puppet = &puppet;
    ragdoll.hips = puppet.muscles[0].rigidbody;
    ragdoll.startPushRigidbody = puppet.muscles[0].rigidbody;
    ragdoll.powerMultiplier = 1.0f;
    ApplyRunLimits(limits, ragdoll);
    figureObject.Add<RagdollCollisionHandler>().puppet = &puppet;
    auto& burn = figureObject.Add<KestroGames::Tumbleyard::BurningRagdoll>();
    burn.meshRenderer = figureObject.FindInChildren<ty::MeshRenderer>(true);
    burn.particle = &BuildFire(ragdoll.hips->GetTransform());
    ragdoll.BurningRagdoll = &burn;
    auto& launcher = ty::SceneObject::Create("Launcher", &root).Add<RagdollPropulsion>();
    launcher.Ragdoll = &ragdoll;
    launcher.pushPower = CourseLayout::kLaunchPower;
    BuildBottomPlane(ragdoll, drag);

    ParticlePoolOptions pools;
    pools.worldParent = &root;
    pools.interfaceParent = &hud.canvas->GetTransform();
    pools.walletIcon = hud.walletIcon;
    pools.cameraTarget = &camera.GetTransform();
    pools.wallet = &player;
    const ParticlePools particles = AddParticlePools(pools);

    ty::SceneObject::Create("Run monitor", &root).Add<RunMonitor>();

    CourseStoreOptions storeOptions;
    storeOptions.canvas = hud.canvas;
    storeOptions.worldParent = &root;
    storeOptions.catalogue = std::move(catalogue);
    storeOptions.player = &player;
    storeOptions.camera = &drag;
    storeOptions.tuning = &editorTuning;
    storeOptions.minYposition = drag.minYposition;
    const CourseStore store = BuildCourseStore(storeOptions);

    courseObject.SetActive(true);
    ActivateCourseStore(store);

    // The finger points at the offer a new wallet can pay for: the cheapest one.
    KestroGames::Tumbleyard::ObstacleUI* cheapest = nullptr;
    for (const ty::Ref<KestroGames::Tumbleyard::ObstacleUI>& offer : store.store->obstacleUIs) {
        if (offer && offer->buyButton && (!cheapest || offer->currentPrice < cheapest->currentPrice))
            cheapest = offer.Get();
    }
    BuildCourseTutorial({.worldParent = &root,
                         .canvas = &hud.canvas->GetTransform(),
                         .confetti = particles.interfaceParticles,
                         .buyButton = cheapest ? &cheapest->buyButton->GetTransform() : nullptr,
                         .targetSpot = CourseTutorialLayout::TargetSpot(look),
                         .courseHoldsHazards = DemoCourseChosen()});
    BuildCourseShop({.hud = hud.canvas, .worldParent = &root, .figure = &puppet});
    BuildCourseLinks(hud.canvas->GetTransform());
}

}  // namespace content
