/*
 * Builds the whole runner level in code: track with gap and platform, gates, finish, staircase,
 * ball cannon, the board with its rider, and the interface pages. Helpers lay out the surroundings
 * first; BuildRunnerScene then creates the moving parts and hands them to each other by reference,
 * since the launch, the reset and the camera share the same board, path and counter. Layers and
 * layer masks decide who meets whom. Most objects with logic are kept inactive until their fields
 * are set, and the game manager is switched on last, once the pages and the level are up.
 */
#include "content/RunnerScene.h"

#include <string>
#include <vector>

#include "content/CourseLayers.h"
#include "content/CourseStage.h"
#include "content/GameSystems.h"
#include "content/Humanoid.h"
#include "content/RoundShape.h"
#include "content/RunnerSceneRules.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/LevelKit/FloatingJoystick.h"
#include "game/LevelKit/LeftRightCharacter.h"
#include "game/LevelKit/LerpMultipleWaypoints.h"
#include "game/LevelKit/LevelEnding.h"
#include "game/LevelKit/LevelEndingMultiplier.h"
#include "game/LevelKit/LevelFailTrigger.h"
#include "game/LevelKit/Meta.h"
#include "game/LevelKit/MovingPlatform.h"
#include "game/LevelKit/MultiplyGate.h"
#include "game/LevelKit/StupidScript.h"
#include "game/LevelKit/Waypoints.h"
#include "game/RagdollKit/ActivateRagdoll.h"
#include "game/RagdollKit/Dismount.h"
#include "game/RagdollKit/NotKinematicOnCollision.h"
#include "game/RagdollKit/ObstacleHandler.h"
#include "game/RagdollKit/RagdollActivator.h"
#include "game/RagdollKit/RagdollBones.h"
#include "game/RagdollKit/SlowMotionEffect.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/GameManager.h"
#include "game/Template/LevelWinPage.h"
#include "game/Template/TapToPlay.h"
#include "game/Template/UpdateProgressBar.h"

namespace content {

namespace {

using namespace RunnerLayout;
using ty::Vec2;
using ty::Vec3;
using ty::Vec4;

// One gate of the course: its place across and along the track, and the number and sign passed to
// MultiplyGate.
struct GateSetting {
    float x;
    float z;
    int amount;
    int signum;  // 0: plus, 1: minus
};
// Three gates a row; running straight down the middle passes "+3" and then "-1".
constexpr GateSetting kGates[] = {
    {-3.35f, kGateRowOne, 2, 1}, {0.0f, kGateRowOne, 3, 0}, {3.35f, kGateRowOne, 1, 0},
    {-3.35f, kGateRowTwo, 5, 0}, {0.0f, kGateRowTwo, 1, 1}, {3.35f, kGateRowTwo, 2, 0},
};
constexpr float kGateWidth = 3.1f, kGateHeight = 2.4f;
constexpr float kPlatformWidth = 6.0f, kPlatformSwing = 2.5f, kPlatformSpeed = 2.5f;
constexpr int kStairSteps = 50;
constexpr float kStepWidth = 8.0f, kStepHeight = 0.4f, kStepDepth = 1.2f;
constexpr float kSlowFactor = 0.25f, kSlowSeconds = 1.0f;
const Vec3 kBoardSize{1.2f, 0.2f, 1.6f};
const Vec3 kBoardThrow{0.0f, 5.0f, 4.0f};
constexpr float kCrateSize = 0.4f;
// The stick's look in canvas units (the stick sizes its ring to its radius on the screen).
constexpr float kStickRadius = 160.0f, kStickKnob = 130.0f;
constexpr Vec4 kStickRing{1.0f, 1.0f, 1.0f, 0.7f};
constexpr Vec4 kStickKnobColour{1.0f, 1.0f, 1.0f, 0.85f};

// A drawn box with a collider of the same size. `position` is the box's centre, so a floor 1 m
// thick with its top at 0 is placed at y -0.5.
ty::SceneObject& Solid(const char* name, Vec3 position, Vec3 size, const ty::MaterialRef& paint, int layer,
                       ty::Transform* parent = nullptr) {
    ty::SceneObject& o = ty::SceneObject::Create(name, parent);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    o.Add<ty::MeshRenderer>(ty::Meshes::Box(size), paint);
    o.Add<ty::BoxCollider>().SetSize(size);
    return o;
}

// A label in a world canvas, `metres` wide and tall, read from behind the runner: a world canvas shows its
// face along its +z, and the camera looks down +z, so the canvas is turned round.
ty::TextLabel& WorldLabel(ty::Transform& parent, const char* name, std::string_view text, Vec2 metres,
                          float fontSize) {
    // A hundred canvas units make a metre: a label of 3.1 by 1.2 m gets a canvas of 310 by 120,
    // and a font size of 90 is about 0.9 m.
    ty::Canvas& canvas = ty::Canvas::CreateWorld(name, metres * 100.0f, 100.0f, &parent);
    canvas.GetTransform().SetLocalEuler({0.0f, 180.0f, 0.0f});
    return ui::Label(canvas.GetTransform(), std::string(name) + " text", text, Vec2(0.5f), Vec2(0.0f),
                     metres * 100.0f, fontSize);
}

// Starts from the course's layers, so the runner can reuse Ground, Obstacle, Ragdoll and the rest,
// and adds two of its own.
void DefineRunnerLayers() {
    DefineCourseLayers();
    const int runner = EnsureLayer(kRunnerLayer, "Runner", "the runner's board");
    const int look = EnsureLayer(kRunnerLookLayer, "RunnerLook", "the rider's drawn-only parts");
    // Switched off against all 32 layers, itself included: the rider's bones carry bodies but must
    // not touch anything while he rides.
    for (int layer = 0; layer < 32; ++layer)
        ty::Layers::SetCollide(look, layer, false);
    // The board meets the gates, the bar and the fail trigger, never the track it follows by rays nor the
    // rider that becomes a ragdoll on it.
    for (int layer : {CourseLayer::Ground, CourseLayer::Ragdoll, CourseLayer::Coin, CourseLayer::Wall})
        ty::Layers::SetCollide(runner, layer, false);
}

void BuildTrack(const ty::MaterialRef& road) {
    const int ground = CourseLayer::Ground;
    // The extra 4 m reach back behind the start: the piece runs from z -4 to the gap, leaving
    // ground under the board and behind it at z 0.
    const float firstLength = kGapStart + 4.0f;
    Solid("Track start", {0, -0.5f, kGapStart - firstLength * 0.5f}, {kTrackHalfWidth * 2, 1, firstLength},
          road, ground);
    // Runs from the gap's far side to the track's end, so the two pieces leave exactly the gap
    // open.
    const float secondLength = kTrackEnd - kGapEnd;
    Solid("Track end", {0, -0.5f, kGapEnd + secondLength * 0.5f}, {kTrackHalfWidth * 2, 1, secondLength},
          road, ground);
    ty::MaterialRef edge = Paint("track edge", {0.95f, 0.95f, 0.95f, 1});
    for (float side : {-1.0f, 1.0f}) {
        ty::SceneObject& line = ty::SceneObject::Create("Track edge line");
        // The centre and length give a line from z -4 to the track's end, like the road, but drawn
        // straight across the gap. Its underside is at y 0, on the road's surface.
        line.GetTransform().SetPosition({side * (kTrackHalfWidth - 0.15f), 0.01f, kTrackEnd * 0.5f - 2.0f});
        line.Add<ty::MeshRenderer>(ty::Meshes::Box({0.15f, 0.02f, kTrackEnd + 4.0f}), edge);
    }
    // The gap's floor far below, and the trigger that loses the level on the way down.
    ty::SceneObject& pit = ty::SceneObject::Create("Pit");
    pit.GetTransform().SetPosition({0, -3.0f, (kGapStart + kGapEnd) * 0.5f});
    auto& pitTrigger = pit.Add<ty::BoxCollider>();
    // Twice as wide as the track, so a board that drifts sideways while falling is still caught.
    // It spans y -3.5 to -2.5, well below the platform.
    pitTrigger.SetSize({kTrackHalfWidth * 4, 1.0f, kGapEnd - kGapStart});
    pitTrigger.SetTrigger(true);
    auto& fail = pit.Add<LevelFailTrigger>();
    // The trigger takes a mask with one bit per layer, not a layer index, hence the shift.
    fail.collisionLayer = 1u << kRunnerLayer;
    fail.fail = true;
    ty::SceneObject& water = ty::SceneObject::Create("Pit water");
    // Drawn only. Its top is at y -3.3, inside the trigger's height, so the fall is noticed before
    // the board reaches the water.
    water.GetTransform().SetPosition({0, -3.4f, (kGapStart + kGapEnd) * 0.5f});
    water.Add<ty::MeshRenderer>(ty::Meshes::Box({kTrackHalfWidth * 6, 0.2f, kGapEnd - kGapStart}),
                                Paint("pit water", {0.2f, 0.45f, 0.8f, 1}));

    // The moving platform swings across the gap; the board follows its top by its track ray.
    ty::SceneObject& platform = Solid("Moving platform", {0, -0.2f, (kGapStart + kGapEnd) * 0.5f},
                                      {kPlatformWidth, 0.4f, kGapEnd - kGapStart - 0.2f},
                                      Paint("platform", {0.55f, 0.4f, 0.85f, 1}), ground);
    // Switched off while the body and the mover are added, so MovingPlatform wakes with its
    // direction, reach and speed set. The platform's top is at y 0, level with the road, and it
    // stops 0.1 m short of each side of the gap.
    platform.SetActive(false);
    // Kinematic, so gravity and the board's weight cannot push it down.
    platform.Add<ty::RigidBody>().SetKinematic(true);
    auto& moving = platform.Add<MovingPlatform>();
    moving.movingVector = Vec3(1, 0, 0);
    moving.maxDeltaMovement = kPlatformSwing;
    moving.speed = kPlatformSpeed;
    platform.SetActive(true);
}

// Creates one trigger box per entry of kGates. `playerMask` names the layer whose bodies the gate
// reacts to, here the board's.
void BuildGates(uint32_t playerMask) {
    ty::MaterialRef plus =
        ty::Material::Create("gate plus", {0.25f, 0.55f, 1.0f, 0.55f}, ty::BlendMode::Fade);
    ty::MaterialRef minus =
        ty::Material::Create("gate minus", {1.0f, 0.3f, 0.3f, 0.55f}, ty::BlendMode::Fade);
    for (const GateSetting& g : kGates) {
        const std::string name =
            std::string("Gate ") + (g.signum == 0 ? "+" : "-") + std::to_string(g.amount);
        ty::SceneObject& gate = ty::SceneObject::Create(name);
        // MultiplyGate must not wake before its amount, sign, pictures and label are set; the gate
        // is switched on at the end of each round.
        gate.SetActive(false);
        gate.GetTransform().SetPosition({g.x, kGateHeight * 0.5f, g.z});
        auto& box = gate.Add<ty::BoxCollider>();
        // Gates stand 3.35 m apart and are 3.1 m wide, which leaves 0.25 m between neighbours. The
        // board is 1.2 m wide, so it cannot slip between two gates, and over a gap it touches
        // both.
        box.SetSize({kGateWidth, kGateHeight, 0.3f});
        // A trigger reports the board without stopping it.
        box.SetTrigger(true);
        auto& multiply = gate.Add<MultiplyGate>();
        multiply.amount = g.amount;
        multiply.signum = g.signum;
        multiply.playerLayer = playerMask;
        // Both pictures are built for each gate, in the same place; the gate component gets the
        // pair together with the sign.
        ty::SceneObject& plusPanel = ty::SceneObject::Create("Plus picture", &gate.GetTransform());
        plusPanel.Add<ty::MeshRenderer>(ty::Meshes::Box({kGateWidth, kGateHeight, 0.08f}), plus);
        ty::SceneObject& minusPanel = ty::SceneObject::Create("Minus picture", &gate.GetTransform());
        minusPanel.Add<ty::MeshRenderer>(ty::Meshes::Box({kGateWidth, kGateHeight, 0.08f}), minus);
        multiply.plusSprite = &plusPanel;
        multiply.minusSprite = &minusPanel;
        ty::SceneObject& labelRoot = ty::SceneObject::Create("Gate label", &gate.GetTransform());
        // Moved 0.1 m towards the camera: the panels are 0.08 m thick, so their face is at 0.04 m
        // and the text stands clear of it.
        labelRoot.GetTransform().SetLocalPosition({0, 0.2f, -0.1f});
        multiply.label = &WorldLabel(labelRoot.GetTransform(), "Gate sign", "", {kGateWidth, 1.2f}, 90.0f);
        gate.SetActive(true);
    }
}

void BuildFinish(const ty::MaterialRef& white) {
    // The checkered line, the arch over it and the bar the board runs into.
    ty::MaterialRef dark = Paint("finish dark", {0.1f, 0.1f, 0.12f, 1});
    // Two rows of 20 squares, 0.5 m each, cover 10 m starting at the track's -x edge. The count is
    // fixed, so a change of kTrackHalfWidth needs another one.
    for (int i = 0; i < 20; ++i) {
        for (int row = 0; row < 2; ++row) {
            ty::SceneObject& square = ty::SceneObject::Create("Finish square");
            // At this height the squares' tops are at y 0.022, just over the edge lines' 0.02, so
            // the two do not flicker where they overlap.
            square.GetTransform().SetPosition(
                {-kTrackHalfWidth + 0.25f + 0.5f * float(i), 0.012f, kFinishBar - 1.5f + 0.5f * float(row)});
            square.Add<ty::MeshRenderer>(ty::Meshes::Box({0.5f, 0.02f, 0.5f}), (i + row) % 2 ? dark : white);
        }
    }
    ty::MaterialRef post = Paint("finish post", {0.95f, 0.62f, 0.16f, 1});
    for (float side : {-1.0f, 1.0f}) {
        ty::SceneObject& p = ty::SceneObject::Create("Finish post");
        // The posts stand on the ground, 4 m high around y 2. Their z is the middle between the
        // two rows of squares, at -1.5 and -1.0 from the bar.
        p.GetTransform().SetPosition({side * (kTrackHalfWidth + 0.2f), 2.0f, kFinishBar - 1.25f});
        p.Add<ty::MeshRenderer>(ty::Meshes::Box({0.3f, 4.0f, 0.3f}), post);
    }
    ty::SceneObject& banner = ty::SceneObject::Create("Finish banner");
    banner.GetTransform().SetPosition({0, 4.2f, kFinishBar - 1.25f});
    // The width reaches the posts' outer faces: each centre is 0.2 m beyond the track and each
    // post is 0.15 m to a side, so 2 * 0.35 = 0.7 m is added.
    banner.Add<ty::MeshRenderer>(ty::Meshes::Box({kTrackHalfWidth * 2 + 0.7f, 0.8f, 0.2f}), post);
    ty::SceneObject& bannerText = ty::SceneObject::Create("Finish banner text", &banner.GetTransform());
    bannerText.GetTransform().SetLocalPosition({0, 0, -0.12f});
    WorldLabel(bannerText.GetTransform(), "Finish", "FINISH", {6.0f, 0.8f}, 60.0f);
    // The bar is 0.35 m high and the board 0.2 m, so the board runs into it and not over it. Its
    // Obstacle layer is the one that the board's handler and the dismount trigger look for.
    Solid("Finish bar", {0, 0.175f, kFinishBar}, {kTrackHalfWidth * 2, 0.35f, 0.3f},
          Paint("finish bar", {0.85f, 0.2f, 0.2f, 1}), CourseLayer::Obstacle);
}

// Builds one step and hands it to LevelEnding with the number wanted, then the ground around the
// stairs with its finish trigger and confetti. `ragdollMask` makes steps and finish react to the
// thrown figure, not to the board.
void BuildStaircase(const ty::MaterialRef& white, uint32_t ragdollMask) {
    ty::SceneObject& root = ty::SceneObject::Create("Level ending");
    // Off until the end of this function, so LevelEnding wakes with the step, the colours and the
    // scale ranges in place.
    root.SetActive(false);
    // The tag is UpdateProgressBar's own constant; without it the bar has no marked end to measure
    // towards.
    root.SetTag(UpdateProgressBar::kEndMarkerTag);
    root.GetTransform().SetPosition({0, 0, kStaircaseStart});

    ty::SceneObject& step = ty::SceneObject::Create("Step", &root.GetTransform());
    // The step has its own inactive flag, so switching the root on does not wake it along with the
    // root.
    step.SetActive(false);
    step.SetLayer(CourseLayer::Ground);
    // Places the far upper edge of the step at the root's origin: it spans y -0.4 to 0 and z -1.2
    // to 0.
    step.GetTransform().SetLocalPosition({0, -kStepHeight * 0.5f, -kStepDepth * 0.5f});
    step.GetTransform().SetLocalScale({kStepWidth, kStepHeight, kStepDepth});
    // The size comes from the object's scale, not from the mesh, so mesh and collider both follow
    // when the step is rescaled.
    auto& look = step.Add<ty::MeshRenderer>(ty::Meshes::Box(), Paint("step", {1, 1, 1, 1}));
    step.Add<ty::BoxCollider>();
    auto& multiplier = step.Add<LevelEndingMultiplier>();
    multiplier.mesh = &look;
    multiplier.white = white;
    multiplier.playerLayer = ragdollMask;
    ty::SceneObject& labelRoot = ty::SceneObject::Create("Step label", &step.GetTransform());
    // Local offsets are scaled with the step: 0.52 * 0.4 = 0.208 m above its centre, which is
    // 0.008 m over its top, enough to keep the text out of the surface.
    labelRoot.GetTransform().SetLocalPosition({0, 0.52f, 0});
    // Lying on the step, face up, its top towards the far end: its y runs along the step's depth, its z
    // along the height (the turned canvas inside shows the face up).
    labelRoot.GetTransform().SetLocalEuler({90.0f, 0.0f, 0.0f});
    multiplier.labelRoot = &labelRoot.GetTransform();
    multiplier.labelText = &WorldLabel(labelRoot.GetTransform(), "Step sign", "", {3.0f, 1.0f}, 70.0f);
    ty::SceneObject& coin = ty::SceneObject::Create("Step coin", &step.GetTransform());
    // Scaled as well: 0.35 * 8 = 2.8 m to the side, and 1.5 * 0.4 = 0.6 m above the centre, so 0.4
    // m above the step's top.
    coin.GetTransform().SetLocalPosition({0.35f, 1.5f, 0});
    coin.Add<ty::MeshRenderer>(ty::Meshes::Cylinder(0.3f, 0.05f), Paint("coin", ui::kCoin));
    multiplier.collectible = &coin;

    auto& ending = root.Add<LevelEnding>();
    ending.amount = kStairSteps;
    ending.currentColor = Vec4(1.0f, 0.2f, 0.2f, 1.0f);
    ending.levelEndingMultiplier = &multiplier;
    // The ranges lie around the step's own scale, 0.4 in height and 1.2 in depth.
    ending.minScaleY = 0.25f;
    ending.maxScaleY = 0.7f;
    ending.minScaleZ = 0.9f;
    ending.maxScaleZ = 1.8f;

    // The ground around the staircase: a figure that misses every step still finishes there.
    ty::SceneObject& floor = Solid("Finish ground", {0, -0.5f, kTrackEnd + 40.0f}, {40.0f, 1.0f, 80.0f},
                                   Paint("finish ground", {0.45f, 0.7f, 0.4f, 1}), CourseLayer::Ground);
    (void)floor;
    // A thin trigger on the finish ground, from y -0.15 to 0.15. It begins 2 m after the track's
    // end and stops where the ground does, so a figure lying on the ground reaches into it.
    ty::SceneObject& finish = ty::SceneObject::Create("Finish field");
    finish.GetTransform().SetPosition({0, 0.0f, kTrackEnd + 41.0f});
    auto& field = finish.Add<ty::BoxCollider>();
    field.SetSize({40.0f, 0.3f, 78.0f});
    field.SetTrigger(true);
    auto& meta = finish.Add<Meta>();
    meta.playerLayer = ragdollMask;
    ty::ParticleSettings confetti;
    // All 80 pieces leave at time 0, in one puff.
    confetti.bursts = {ty::ParticleBurst{0.0f, 80}};
    confetti.speedMin = 4.0f;
    confetti.speedMax = 9.0f;
    confetti.colorStart = Vec4(1.0f, 0.84f, 0.2f, 1.0f);
    confetti.sizeStart = 0.25f;
    confetti.coneAngle = 40.0f;
    for (float side : {-1.0f, 1.0f}) {
        ty::SceneObject& spray = ty::SceneObject::Create("Finish confetti");
        spray.GetTransform().SetPosition({side * 4.5f, 0.5f, kStaircaseStart + 2.0f});
        auto& effect = spray.Add<ty::ParticleEffect>(confetti);
        // Without this the confetti would spray as the scene opens; the effects are handed to Meta
        // to be played at the finish.
        effect.playOnEnable = false;
        meta.particles.emplace_back(&effect);
    }
    root.SetActive(true);
}

// Beside the staircase a cannon fires pooled balls down the finish ground at a big ball that counts them:
// bodies at play around the landing, away from the figure's flight.
void BuildBallShooter() {
    // A template, not a live ball: the shooter takes its copies from it.
    ty::SceneObject& ball = ty::SceneObject::CreateTemplate("Cannon ball");
    ball.Add<ty::MeshRenderer>(ty::Meshes::Sphere(0.25f), Paint("cannon ball", {0.15f, 0.15f, 0.18f, 1}));
    ball.Add<ty::SphereCollider>().SetRadius(0.25f);
    ball.Add<ty::RigidBody>().SetMass(0.5f);
    ball.Add<Ball>().lifetime = 3.0f;

    // The muzzle is the fixed point of the layout: cannon, mouth and target share its x, so the
    // shots run straight along z.
    const Vec3 muzzle(-8.0f, 1.0f, kStaircaseStart + 1.0f);
    // The centre is half a metre below the muzzle, which stands the 1 m high box on the ground.
    // Its front face is 0.4 m behind the muzzle, so a ball of radius 0.25 starts clear of the
    // cannon.
    ty::SceneObject& cannon = Solid("Ball cannon", muzzle - Vec3(0, 0.5f, 1.0f), {0.8f, 1.0f, 1.2f},
                                    Paint("cannon", {0.3f, 0.32f, 0.36f, 1}), CourseLayer::Ground);
    cannon.SetActive(false);
    ty::SceneObject& mouth = ty::SceneObject::Create("Cannon mouth", &cannon.GetTransform());
    // Set in world space after the mouth has its parent, so the cannon's own position is not added
    // again.
    mouth.GetTransform().SetPosition(muzzle);
    // Aims 0.35 m up for each metre forward, about 19 degrees, so the balls fly in an arc.
    mouth.GetTransform().LookAt(muzzle + Vec3(0.0f, 0.35f, 1.0f));
    auto& shooter = cannon.Add<StupidScript>();
    shooter.ball = &ball;
    shooter.muzzle = &mouth.GetTransform();
    // A ball lives 3 s and one leaves every 0.4 s, so about 8 are out at once; 12 leaves some in
    // reserve.
    shooter.poolSize = 12;
    shooter.interval = 0.4f;
    shooter.shotSpeed = 9.0f;

    ty::SceneObject& target = ty::SceneObject::Create("Struck ball");
    target.GetTransform().SetPosition({-8.0f, 1.2f, kStaircaseStart + 14.0f});
    target.Add<ty::MeshRenderer>(ty::Meshes::Sphere(1.2f), Paint("struck ball", {0.9f, 0.3f, 0.5f, 1}));
    target.Add<ty::SphereCollider>().SetRadius(1.2f);
    // The balls bounce off it without moving it: it stays on the ground, 13 m past the muzzle.
    target.Add<ty::RigidBody>().SetKinematic(true);
    target.Add<OtherBall>();
    // Switched on after the target exists and the shooter has all its settings.
    cannon.SetActive(true);
}

}  // namespace

// The floating stick over the run's page: a ring where the finger went down and a knob at its pull, shown
// while the finger is down during a run. The board steers from the same drag (LeftRightCharacter reads it
// itself); the stick shows the player where the drag began and how far it reaches.
void BuildStick(ty::Transform& page) {
    ty::SceneObject& stick = ty::SceneObject::Create("Floating stick", &page);
    stick.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    // Makes one round part of the stick, hidden until the joystick shows it. The rectangle it
    // returns is the one ui::Box gave the object, which the joystick uses to move and size the
    // part.
    const auto part = [&stick](const char* name, float size, Vec4 colour, float hole) -> ty::UiRect& {
        ty::SceneObject& o = ui::Box(stick.GetTransform(), name, Vec2(0.5f), Vec2(0.0f), Vec2(size));
        RoundShape& look = o.Add<RoundShape>();
        look.color = colour;
        look.hole = hole;
        // The parts lie under the finger, so they must let the pointer through; otherwise the
        // stick's own pictures could count as a widget and block the next press.
        look.raycastTarget = false;
        o.SetActive(false);
        return *o.Get<ty::UiRect>();
    };
    auto& joystick = stick.Add<FloatingJoystick>();
    // The size is a diameter, 320 units for a radius of 160. The hole of 0.82 leaves a band about
    // 29 units wide.
    joystick.baseRing = &part("Stick ring", 2.0f * kStickRadius, kStickRing, 0.82f);
    joystick.knob = &part("Stick knob", kStickKnob, kStickKnobColour, 0.0f);
    joystick.ignorePressesOnWidgets = true;
}

// The order matters: systems and layers come first, because everything built later uses them, and
// the three roots are switched on at the very end. The ragdoll, path, board and keepers hang under
// the inactive level, so none of them wakes half wired.
void BuildRunnerScene() {
    ty::Engine& engine = ty::Engine::Current();
    InstallGameSystems(engine);
    DefineRunnerLayers();
    const uint32_t runnerMask = 1u << kRunnerLayer;
    const uint32_t ragdollMask = 1u << CourseLayer::Ragdoll;

    BuildCourseSun();
    ty::SceneObject& cameraObject = ty::SceneObject::Create("Runner camera");
    // The tag marks this as the scene's main camera for code that looks one up.
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 6.5f, -8.0f});
    cameraObject.GetTransform().LookAt({0, 0.5f, 7.0f});
    ty::Camera& camera = cameraObject.Add<ty::Camera>();
    camera.SetFieldOfView(60.0f);
    camera.SetClearColor({0.62f, 0.76f, 0.9f, 1.0f});

    const ty::MaterialRef white = Paint("flash white", {1, 1, 1, 1});
    BuildTrack(Paint("road", {0.36f, 0.38f, 0.42f, 1}));
    BuildGates(runnerMask);
    BuildFinish(white);
    BuildStaircase(white, ragdollMask);
    BuildBallShooter();

    // Everything with level logic is wired while inactive, so each component wakes configured.
    ty::SceneObject& level = ty::SceneObject::Create("Runner level");
    level.SetActive(false);
    ty::Transform& world = level.GetTransform();

    // The ragdoll template: the figure limp; copies stand in for the rider.
    HumanoidOptions limp;
    limp.name = "Rider ragdoll";
    limp.state = ty::PuppetState::Dead;
    ty::Puppet& ragdoll = BuildHumanoid(&world, limp);
    // The template gets its own inactive flag. The parent is inactive too for now, but the level
    // is switched on at the end, and the template must stay asleep then.
    ragdoll.GetObject().SetActive(false);

    // The path carries the board forward; the board steers sideways on it.
    ty::SceneObject& path = ty::SceneObject::Create("Runner path", &world);
    auto& points = path.Add<Waypoints>();
    // One waypoint is enough for a straight run; more z values in this list would add points to
    // the path in order.
    for (float z : {kTrackEnd}) {
        ty::SceneObject& p = ty::SceneObject::Create("Runner waypoint", &world);
        p.GetTransform().SetPosition({0, 0, z});
        points.points.emplace_back(&p.GetTransform());
    }
    auto& mover = path.Add<LerpMultipleWaypoints>();
    mover.waypoints = &points;
    mover.speed = kRunSpeed;
    mover.loop = false;
    // Disabled by itself, so waking the level does not set the board off. Both the launch and the
    // reset hold the mover to control it.
    mover.SetEnabled(false);

    // A child of the path object, so moving the path carries the board, while the steering moves
    // the board inside it.
    ty::SceneObject& board = ty::SceneObject::Create("Runner board", &path.GetTransform());
    board.SetLayer(kRunnerLayer);
    board.SetTag("Player");
    ty::SceneObject& boardLook = ty::SceneObject::Create("Board look", &board.GetTransform());
    // The board's origin is at its underside: picture and collider are both raised by half the
    // height and span y 0 to 0.2, so an origin at track height puts the board on the track.
    boardLook.GetTransform().SetLocalPosition({0, kBoardSize.y * 0.5f, 0});
    boardLook.Add<ty::MeshRenderer>(ty::Meshes::Box(kBoardSize), Paint("board", {0.95f, 0.62f, 0.16f, 1}));
    board.Add<ty::BoxCollider>().SetCenter({0, kBoardSize.y * 0.5f, 0});
    board.Get<ty::BoxCollider>()->SetSize(kBoardSize);
    auto& boardBody = board.Add<ty::RigidBody>();
    boardBody.SetMass(8.0f);
    // Kinematic while it rides, because the path and the steering move it by its transform;
    // physics would fight them.
    boardBody.SetKinematic(true);
    auto& steering = board.Add<LeftRightCharacter>();
    steering.trackLayer = 1u << CourseLayer::Ground;
    // The camera looks down +z, so the screen's right is the track's -x.
    steering.dragSpeed = -steering.dragSpeed;
    steering.useConstraint = true;
    // Half the board's width is taken off, 0.6 m, so at the limit its side, not its middle, lines
    // up with the track's edge.
    steering.xConstraint = kTrackHalfWidth - kBoardSize.x * 0.5f;
    auto& fall = board.Add<RunnerFall>();
    fall.steering = &steering;
    auto& counter = board.Add<RunnerCount>();

    HumanoidOptions standing;
    standing.name = "Rider";
    // The feet stand on the board's top, 0.2 m above its origin.
    standing.position = Vec3(0, kBoardSize.y, 0);
    standing.mode = ty::PuppetMode::Kinematic;
    ty::Puppet& rider = BuildHumanoid(&board.GetTransform(), standing);
    std::vector<ty::RigidBody*> riderBodies;
    // The rider's bones are on other layers when built. Moving each body to the drawn-only layer
    // stops them from setting off gates or finish triggers during the ride.
    rider.GetObject().FindAllInChildren<ty::RigidBody>(riderBodies, true);
    for (ty::RigidBody* body : riderBodies)
        body->GetObject().SetLayer(kRunnerLookLayer);
    ty::SceneObject& countRoot = ty::SceneObject::Create("Count label", &board.GetTransform());
    countRoot.GetTransform().SetLocalPosition({0, 2.3f, 0});
    counter.label = &WorldLabel(countRoot.GetTransform(), "Count", "1", {1.6f, 0.8f}, 70.0f);

    // The crates ride behind the rider and fall free at the bar.
    ty::MaterialRef wood = Paint("crate", {0.72f, 0.5f, 0.28f, 1});
    auto& dismount = board.Add<Dismount>();
    std::vector<ty::Ref<ty::RigidBody>> crates;
    for (int i = 0; i < 2; ++i) {
        ty::SceneObject& crate = Solid("Crate", Vec3(0.0f), Vec3(kCrateSize), wood, 0, &board.GetTransform());
        // Stacked on the board: the first crate's centre is at 0.2 + 0.4 * 0.5 = 0.4 m, the
        // second's at 0.8 m, so they touch without overlapping. At z -0.55 their back is at -0.75,
        // just inside the board's end at -0.8.
        crate.GetTransform().SetLocalPosition({0, kBoardSize.y + kCrateSize * (0.5f + float(i)), -0.55f});
        auto& body = crate.Add<ty::RigidBody>();
        body.SetMass(2.0f);
        // Carried along as children of the board; a free body would be left behind or slide off.
        body.SetKinematic(true);
        // The same bodies go into two lists: this one for the dismount, which lets them go, and
        // `crates` for the reset, which has to put them back.
        dismount.otherObjects.emplace_back(&body);
        crates.emplace_back(&body);
    }
    auto& dismountOnBar = board.Add<NotKinematicOnCollision>();
    // Reacts to the bar's layer, so passing gates or riding the platform does not shake the crates
    // loose.
    dismountOnBar.collisionLayer = 1u << CourseLayer::Obstacle;
    dismountOnBar.dismount = &dismount;

    auto& handler = board.Add<ObstacleHandler>();
    handler.obstacleLayer = 1u << CourseLayer::Obstacle;
    // An empty mask matches no layer, so this handler does not lose the level; falling is dealt
    // with by the pit's trigger and RunnerFall.
    handler.failLayer = 0;
    handler.hitForce = kBoardThrow;  // for a body already free; the launch throws ours once it is
    handler.character = &rider.GetTransform();
    handler.bike = &boardLook.GetTransform();

    // The level's ragdoll keepers, slow motion and the kick.
    ty::SceneObject& keepers = ty::SceneObject::Create("Ragdoll keepers", &world);
    // Both keepers take the same inactive ragdoll: one for the launch at the bar, the other,
    // together with the seated rider it replaces, for a fail.
    auto& spawner = keepers.Add<ActivateRagdoll>();
    spawner.ragdoll = &ragdoll.GetObject();
    auto& onFail = keepers.Add<RagdollActivator>();
    onFail.Ragdoll = &ragdoll.GetObject();
    onFail.sittingCharacter = &rider.GetObject();
    auto& slow = keepers.Add<SlowMotionEffect>();
    slow.slowDownFactor = kSlowFactor;
    slow.duration = kSlowSeconds;
    // Kicks go against its forward: it faces back down the track, so the figure flies on.
    ty::SceneObject& kick = ty::SceneObject::Create("Ragdoll kick", &world);
    kick.GetTransform().SetEuler({0.0f, 180.0f, 0.0f});
    auto& bones = kick.Add<RagdollBones>();
    // Kept off, so the kick does nothing when the level wakes; the launcher receives it as its
    // kicker.
    kick.SetActive(false);

    // Added here and not with the camera, because its target, the board, has to exist first.
    auto& follow = cameraObject.Add<RunnerCamera>();
    follow.target = &board.GetTransform();

    auto& launcher = level.Add<RunnerLaunch>();
    launcher.path = &mover;
    launcher.steering = &steering;
    launcher.board = &boardBody;
    launcher.rider = &rider.GetTransform();
    launcher.counter = &counter;
    launcher.kicker = &bones;
    launcher.camera = &follow;
    launcher.boardThrow = kBoardThrow;
    // The base throw goes up and forward equally. The per-count part leans forward, 0.3 up for 1
    // along, so a higher count is meant to lengthen the flight more than raise it.
    launcher.launch = Vec3(0.0f, 6.0f, 6.0f);
    launcher.launchPerCount = Vec3(0.0f, 0.3f, 1.0f);

    // Holds the same path, steering, board, counter and camera as the launcher, since what the
    // launch changes has to be put back before the next run. A new part that the launch touches
    // belongs here too.
    auto& reset = level.Add<RunnerReset>();
    reset.path = &mover;
    reset.steering = &steering;
    reset.fall = &fall;
    reset.board = &boardBody;
    reset.counter = &counter;
    reset.dismountTrigger = &dismountOnBar;
    reset.camera = &follow;
    reset.crates = crates;

    // The pages: the menu with its tap layer, the run's progress, the level won and the level lost.
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Runner canvas");
    ty::SceneObject& canvasRoot = canvas.GetObject();
    // Off while the pages are filled, so components such as LevelWinPage wake with their labels
    // and images set.
    canvasRoot.SetActive(false);
    ty::Transform& ui = canvasRoot.GetTransform();
    // A page covers the whole canvas and starts hidden. Its backdrop ignores the pointer, so a
    // page on top does not swallow presses meant for the ones below, while its buttons still take
    // them.
    auto page = [&ui](const char* name, Vec4 color) -> ty::SceneObject& {
        ty::SceneObject& o = ty::SceneObject::Create(name, &ui);
        o.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
        ty::Image& backdrop = o.Add<ty::Image>();
        backdrop.color = color;
        backdrop.raycastTarget = false;
        o.SetActive(false);
        return o;
    };
    ty::SceneObject& menu = page("Main menu", Vec4(0.0f));
    ty::SceneObject& tap = page("Tap to play", Vec4(0.0f));
    ty::SceneObject& play = page("Progress", Vec4(0.0f));
    ty::SceneObject& won = page("Level won", ui::kPanel);
    ty::SceneObject& over = page("Game over", ui::kPanel);
    ui::Label(menu.GetTransform(), "Title", "Runner", Vec2(0.5f, 1.0f), Vec2(0, -300), Vec2(900, 200),
              120.0f);
    ui::Label(tap.GetTransform(), "Tap hint", "Drag to steer", Vec2(0.5f), Vec2(0, -500), Vec2(900, 120),
              64.0f);
    tap.Add<TapToPlay>().ignorePressesOnWidgets = true;
    auto& autoStart = level.Add<RunnerAutoStart>();
    // The automatic start works through the same tap layer as a player's touch.
    autoStart.tapLayer = &tap;

    ty::SceneObject& track =
        ui::Box(play.GetTransform(), "Progress track", Vec2(0.5f, 1.0f), Vec2(0, -200), Vec2(800, 40));
    track.Add<ty::Image>().color = ui::kPanel;
    ty::SceneObject& fillObject =
        ui::Box(track.GetTransform(), "Progress fill", Vec2(0.5f), Vec2(0.0f), Vec2(800, 40));
    ty::Image& fill = fillObject.Add<ty::Image>();
    fill.color = ui::kButton;
    // The picture keeps its full 800 units and shows a share of them from the side; 0 makes it
    // start empty.
    fill.fill = ty::ImageFill::Horizontal;
    fill.fillAmount = 0.0f;
    // Sits on the board because the bar follows the board's way along the track.
    auto& progress = board.Add<UpdateProgressBar>();
    progress.progressFillbar = &fill;
    BuildStick(play.GetTransform());

    // Created under the inactive level, so the level number is set before the player component
    // wakes.
    auto& player = ty::SceneObject::Create("Player", &world).Add<KestroGames::Player>();
    player.level = 1;
    auto& winPage = won.Add<LevelWinPage>();
    winPage.player = &player;
    winPage.levelText =
        &ui::Label(won.GetTransform(), "Level text", "", Vec2(0.5f), Vec2(0, 500), Vec2(800, 140), 96.0f);
    // The course pictures of the level row: the one just won and the next.
    for (int i = 0; i < 4; ++i)
        winPage.levelImages.push_back(ty::Sprite{.name = "course " + std::to_string(i + 1)});
    winPage.currentLevelImage =
        &ui::Box(won.GetTransform(), "Current course", Vec2(0.5f), Vec2(-200, -150), Vec2(200))
             .Add<ty::Image>();
    winPage.nextLevelImage =
        &ui::Box(won.GetTransform(), "Next course", Vec2(0.5f), Vec2(200, -150), Vec2(200)).Add<ty::Image>();
    // Greyed, so the coming course looks different from the one just won.
    winPage.nextLevelImage->color = Vec4(0.6f, 0.6f, 0.6f, 1.0f);
    ui::Label(won.GetTransform(), "Won text", "Level won!", Vec2(0.5f), Vec2(0, 300), Vec2(900, 160), 110.0f);
    auto& shown = won.Add<ShowLevelMultiplier>();
    shown.label = &ui::Label(won.GetTransform(), "Multiplier text", "", Vec2(0.5f), Vec2(0, 80),
                             Vec2(800, 200), 150.0f);
    ui::Label(over.GetTransform(), "Game over text", "Fell off!", Vec2(0.5f), Vec2(0, 200), Vec2(800, 140),
              96.0f);

    ty::SceneObject& managerObject = ty::SceneObject::Create("Game manager");
    // Off until its pages are assigned below; waking earlier, it would find them null.
    managerObject.SetActive(false);
    GameManager& gm = managerObject.Add<GameManager>();
    // The buttons keep this reference and not a bare pointer, so a press after the manager is gone
    // does nothing.
    ty::Ref<GameManager> game(&gm);
    ui::MakeButton(won.GetTransform(), "Next level", "Next level", Vec2(0.5f), Vec2(0, -400))
        .onClick.Add(&gm, [game] {
            if (game)
                game->NextLevel();
        });
    ui::MakeButton(over.GetTransform(), "Play again", "Play again", Vec2(0.5f), Vec2(0, -400))
        .onClick.Add(&gm, [game] {
            if (game)
                game->PlayAgain();
        });
    gm.MainMenuCanvas = &menu;
    gm.progressCanvas = &play;
    gm.LevelwinCanvas = &won;
    gm.GameOverCanvas = &over;
    gm.TapToPlay = &tap;

    // The canvas comes first, then the level, and the manager last, so the pages and components it
    // drives are already awake. The pages stay hidden, each having its own inactive flag.
    canvasRoot.SetActive(true);
    level.SetActive(true);
    managerObject.SetActive(true);
}

}  // namespace content
