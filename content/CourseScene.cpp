#include "content/CourseScene.h"

#include "content/CourseLayers.h"
#include "content/GameSystems.h"
#include "content/Humanoid.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Economy/MapDragController.h"
#include "game/HighScore.h"
#include "game/SaveLoad/Player.h"

namespace content {

namespace {

using ty::Vec2;
using ty::Vec3;
using ty::Vec4;

ty::MaterialRef Paint(const char* name, Vec4 color, float shininess = 0.2f) {
    ty::MaterialRef m = ty::Material::Create(name, color);
    m->shininess = shininess;
    return m;
}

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

void BuildGround() {
    ty::MaterialRef wood = Paint("ramp wood", {0.78f, 0.56f, 0.34f, 1.0f});
    ty::MaterialRef stone = Paint("start stone", {0.55f, 0.58f, 0.64f, 1.0f});
    ty::MaterialRef grass = Paint("landing grass", {0.42f, 0.64f, 0.38f, 1.0f}, 0.05f);
    namespace L = CourseLayer;
    const Vec3 start = CourseLayout::FigureStart();
    Block("Start platform", start - Vec3(0, 0.2f, 0), {1.6f, 0.4f, 2.6f}, 0.0f, stone, L::Ground);
    // Ramps zig-zag down the course so the figure tumbles a while before it lands.
    Block("Ramp 1", {0.0f, 12.5f, -1.5f}, {1.6f, 0.3f, 8.0f}, 16.0f, wood, L::Ground);
    Block("Ramp 2", {0.0f, 8.3f, 1.5f}, {1.6f, 0.3f, 8.0f}, -16.0f, wood, L::Ground);
    Block("Ramp 3", {0.0f, 4.1f, -1.5f}, {1.6f, 0.3f, 8.0f}, 16.0f, wood, L::Ground);
    Block("Landing floor", {0.0f, CourseLayout::kFloorTop - 0.5f, 0.0f}, {2.0f, 1.0f, 40.0f}, 0.0f, grass,
          L::Ground);
    // Invisible side walls keep the figure and the coins near the course plane.
    const float x = CourseLayout::kWallHalfGap + 0.1f;
    Block("Wall left", {-x, 10.0f, 0.0f}, {0.2f, 40.0f, 60.0f}, 0.0f, nullptr, L::Wall);
    Block("Wall right", {x, 10.0f, 0.0f}, {0.2f, 40.0f, 60.0f}, 0.0f, nullptr, L::Wall);
    // A backdrop behind the course plane for depth.
    ty::SceneObject& backdrop = ty::SceneObject::Create("Backdrop");
    backdrop.GetTransform().SetPosition({3.0f, 8.0f, 0.0f});
    backdrop.GetTransform().SetEuler({0.0f, 0.0f, 90.0f});
    backdrop.Add<ty::MeshRenderer>(ty::Meshes::Plane({40.0f, 60.0f}),
                                   Paint("sky wall", {0.7f, 0.8f, 0.9f, 1}));
}

ty::Camera& BuildCamera() {
    ty::SceneObject& o = ty::SceneObject::Create("Course camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition(CourseLayout::CameraPosition());
    o.GetTransform().LookAt(CourseLayout::CameraPosition() + Vec3(1, 0, 0));
    ty::Camera& camera = o.Add<ty::Camera>();
    camera.SetFieldOfView(CourseLayout::kCameraFieldOfView);
    camera.SetClearColor({0.62f, 0.76f, 0.9f, 1.0f});
    return camera;
}

void BuildLight() {
    ty::SceneObject& sun = ty::SceneObject::Create("Sun");
    sun.GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(Vec3(1.0f, -1.6f, 0.6f)), Vec3(0, 1, 0)));
    ty::Light& light = sun.Add<ty::Light>();
    light.intensity = 0.9f;
    light.shadowArea = 18.0f;
}

struct Hud {
    ty::TextLabel* money = nullptr;
    ty::TextLabel* score = nullptr;
    ty::TextLabel* best = nullptr;
    ty::TextLabel* bestFlying = nullptr;
    ty::Button* follow = nullptr;
    ty::SceneObject* followOn = nullptr;
    ty::SceneObject* followOff = nullptr;
    ty::Slider* zoom = nullptr;
    ty::UiRect* dragArea = nullptr;
};

Hud BuildHud() {
    using namespace ui;
    Hud hud;
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Course canvas");
    ty::Transform& root = canvas.GetTransform();

    // The whole screen below the top bar is where a drag pans the camera.
    ty::SceneObject& drag = ty::SceneObject::Create("Drag area", &root);
    hud.dragArea = &drag.Add<ty::UiRect>();
    hud.dragArea->Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f, -110.0f), Vec2(0.0f, -220.0f));

    ty::SceneObject& wallet = Box(root, "Wallet", Vec2(0.0f, 1.0f), Vec2(230, -90), Vec2(400, 120));
    wallet.Add<ty::Image>().color = kPanel;
    Box(wallet.GetTransform(), "Coin icon", Vec2(0.0f, 0.5f), Vec2(60, 0), Vec2(80)).Add<ty::Image>().color =
        kCoin;
    hud.money = &Label(wallet.GetTransform(), "Money", "0", Vec2(0.5f), Vec2(40, 0), Vec2(280, 110), 64.0f);

    hud.score = &Label(root, "Run score", "0", Vec2(0.5f, 1.0f), Vec2(0, -90), Vec2(300, 120), 80.0f);
    hud.best = &Label(root, "High score", "Best 0", Vec2(1.0f, 1.0f), Vec2(-200, -90), Vec2(360, 100), 48.0f);
    hud.bestFlying = &Label(root, "New best", "", Vec2(0.5f), Vec2(0, 200), Vec2(600, 140), 90.0f);
    hud.bestFlying->GetObject().SetActive(false);

    hud.follow = &MakeButton(root, "Follow", "", Vec2(1.0f, 0.0f), Vec2(-130, 130), Vec2(200, 200));
    hud.followOn = &Label(hud.follow->GetTransform(), "Following", "Follow\nON", Vec2(0.5f), Vec2(0.0f),
                          Vec2(200), 40.0f)
                        .GetObject();
    hud.followOff = &Label(hud.follow->GetTransform(), "Not following", "Follow\nOFF", Vec2(0.5f), Vec2(0.0f),
                           Vec2(200), 40.0f)
                         .GetObject();

    ty::SceneObject& zoom = Box(root, "Zoom", Vec2(1.0f, 0.5f), Vec2(-70, 0), Vec2(60, 700));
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

}  // namespace

void BuildCourseScene() {
    ty::Engine& engine = ty::Engine::Current();
    InstallGameSystems(engine);
    DefineCourseLayers();

    // Built inactive and woken at the end, so every component wakes configured.
    ty::SceneObject& course = ty::SceneObject::Create("Course");
    course.SetActive(false);
    ty::Transform& root = course.GetTransform();

    BuildGround();
    BuildLight();
    ty::Camera& camera = BuildCamera();

    HumanoidOptions figure;
    figure.name = "Ragdoll";
    figure.position = CourseLayout::FigureStart();
    ty::Puppet& puppet = BuildHumanoid(&root, figure);

    Hud hud = BuildHud();

    ty::SceneObject& profile = ty::SceneObject::Create("Player", &root);
    auto& player = profile.Add<KestroGames::Player>();
    player.moneyText = hud.money;

    ty::SceneObject& scores = ty::SceneObject::Create("High score", &root);
    auto& highScore = scores.Add<KestroGames::HighScore>();
    highScore.scoreText = hud.score;
    highScore.highscoreUItext = hud.best;
    highScore.highscoreText = hud.bestFlying;

    ty::SceneObject& cameraRig = ty::SceneObject::Create("Map drag", &root);
    auto& drag = cameraRig.Add<MapDragController>();
    drag.mapCamera = &camera;
    drag.mapRect = hud.dragArea;
    drag.zoomSlider = hud.zoom;
    drag.followImage = hud.followOn;
    drag.notFollowImage = hud.followOff;
    drag.zLimits = Vec2(-12.0f, 30.0f);
    drag.minZoom = 20.0f;
    drag.maxZoom = 80.0f;
    drag.dragSpeed = 0.03f;
    drag.minYposition = CourseLayout::kFloorTop + 1.0f;
    if (!puppet.muscles.empty())
        drag.ragdollCharacter = &puppet.muscles[0].rigidbody->GetTransform();
    hud.follow->onClick.Add(&drag, [&drag] { drag.OnToggleChanged(); });

    course.SetActive(true);
}

}  // namespace content
