// The edit look and handling: convex copy and layers while placing, the error tint, the press that starts
// a move, and the rotation that holds to the end of the frame.
#include "engine/core/Screen.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/DragObstacleHelper.h"
#include "game/Course/ObstaclePlacement.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::DragObstacleHelper;
using KestroGames::Tumbleyard::ObstaclePlacement;
namespace Layer = content::CourseLayer;

class EditHazardTest : public ObstacleTest {
  protected:
    // A hazard with a solid plate, its real shape as a mesh collider on the root, a bumper listed after the
    // mesh, and a selection marker.
    RecordingHazard& Build(bool canBeInsideOther) {
        ty::SceneObject& root = ty::SceneObject::Create("press");
        root.SetActive(false);
        root.SetLayer(Layer::Obstacle);
        root.Add<ty::RigidBody>().SetKinematic(true);
        mesh = &root.Add<ty::MeshCollider>();
        mesh->SetMesh(ty::Meshes::Box(Vec3(1.0f)));
        plate = &ty::SceneObject::Create("plate", &root.GetTransform());
        plate->Add<ty::BoxCollider>().SetSize(Vec3(1, 0.1f, 1));
        bumper = &ty::SceneObject::Create("bumper", &root.GetTransform());
        bumper->Add<ty::BoxCollider>().SetSize(Vec3(0.2f));
        marker = &ty::SceneObject::Create("marker", &root.GetTransform());
        marker->SetActive(false);
        RecordingHazard& hazard = root.Add<RecordingHazard>();
        hazard.canBeInsideOther = canBeInsideOther;
        hazard.selectedSprite = marker;
        hazard.colliders = {plate->Get<ty::Collider>(), mesh, bumper->Get<ty::Collider>()};
        root.SetActive(true);
        return hazard;
    }

    ty::MeshCollider* mesh = nullptr;
    ty::SceneObject* plate = nullptr;
    ty::SceneObject* bumper = nullptr;
    ty::SceneObject* marker = nullptr;
};

TEST_F(EditHazardTest, PickingUpMakesAConvexCopyAndPuttingDownRestoresTheRealShape) {
    RecordingHazard& hazard = Build(false);

    hazard.SetConvex(true);
    EXPECT_TRUE(hazard.errorChecking);
    EXPECT_TRUE(marker->IsActive());
    EXPECT_EQ(hazard.GetObject().Layer(), Layer::IgnoreRagdoll);
    EXPECT_EQ(plate->Layer(), Layer::IgnoreRagdoll);
    // The first pass makes the copy and goes on to the colliders after the mesh.
    EXPECT_EQ(bumper->Layer(), Layer::IgnoreRagdoll);
    ASSERT_TRUE(hazard.childCollider);
    ty::SceneObject& copy = *hazard.childCollider;
    EXPECT_EQ(copy.GetTransform().Parent(), &hazard.GetTransform());
    EXPECT_EQ(copy.GetTransform().LocalPosition(), Vec3(0.0f));
    EXPECT_EQ(copy.GetTransform().LocalRotation(), ty::IdentityRotation());
    EXPECT_EQ(copy.GetTransform().LocalScale(), Vec3(0.9f));
    EXPECT_EQ(copy.Layer(), Layer::IgnoreRagdoll);
    auto* convex = copy.Get<ty::MeshCollider>();
    ASSERT_NE(convex, nullptr);
    EXPECT_TRUE(convex->IsConvex());
    EXPECT_EQ(convex->GetMesh(), mesh->GetMesh());
    EXPECT_TRUE(copy.IsActive());
    EXPECT_FALSE(mesh->IsEnabled());

    hazard.SetConvex(false);
    EXPECT_FALSE(hazard.errorChecking);
    EXPECT_FALSE(marker->IsActive());
    EXPECT_EQ(hazard.GetObject().Layer(), Layer::Obstacle);
    EXPECT_EQ(plate->Layer(), Layer::Obstacle);
    // With the copy there, the pass ends at the mesh: the bumper keeps its layer.
    EXPECT_EQ(bumper->Layer(), Layer::IgnoreRagdoll);
    EXPECT_EQ(hazard.childCollider.Get(), &copy);
    EXPECT_FALSE(copy.IsActive());
    EXPECT_TRUE(mesh->IsEnabled());
    EXPECT_FALSE(mesh->IsConvex());

    hazard.SetConvex(true);
    EXPECT_TRUE(copy.IsActive());
    EXPECT_FALSE(mesh->IsEnabled());
    std::vector<ty::MeshCollider*> copies;
    hazard.GetObject().FindAllInChildren<ty::MeshCollider>(copies, true);
    EXPECT_EQ(copies.size(), 2u);  // the real one and one copy, however often it is picked up
}

TEST_F(EditHazardTest, PuttingDownFirstStillMakesTheCopyAndEnablesTheRealShape) {
    // Content places its demo hazards with SetConvex(false) straight away.
    RecordingHazard& hazard = Build(false);
    hazard.SetConvex(false);
    ASSERT_TRUE(hazard.childCollider);
    EXPECT_TRUE(hazard.childCollider->IsActive());
    EXPECT_TRUE(mesh->IsEnabled());
    EXPECT_EQ(hazard.GetObject().Layer(), Layer::Obstacle);
    EXPECT_EQ(bumper->Layer(), Layer::Obstacle);
}

TEST_F(EditHazardTest, AHazardAllowedInsideOthersIsPlacedOnItsOwnLayer) {
    RecordingHazard& hazard = Build(true);
    EXPECT_EQ(hazard.layerMask, 1u << Layer::InverseIgnoreRagdoll);
    hazard.SetConvex(true);
    EXPECT_EQ(hazard.GetObject().Layer(), Layer::IgnoreRagdoll);
    hazard.SetConvex(false);
    EXPECT_EQ(hazard.GetObject().Layer(), Layer::InverseIgnoreRagdoll);
    EXPECT_EQ(plate->Layer(), Layer::InverseIgnoreRagdoll);
}

TEST_F(ObstacleTest, TheMasksComeFromTheLayerTable) {
    RecordingHazard& hazard = MakeHazard(Vec3(0), Vec3(1));
    EXPECT_EQ(hazard.ragdollLayer, 1u << Layer::Ragdoll);
    EXPECT_EQ(hazard.layerMask,
              (1u << Layer::Obstacle) | (1u << Layer::Ground) | (1u << Layer::IgnoreRagdoll));
}

TEST_F(ObstacleTest, TheErrorTintCoversEverySlotAndTheRestoreGivesEachRendererItsOwn) {
    ty::SceneObject& root = ty::SceneObject::Create("toaster");
    root.SetActive(false);
    auto m = [](const char* name) { return ty::Material::Create(name); };
    const ty::MaterialRef body = m("body"), trim = m("trim"), slot = m("slot"), skin = m("skin"),
                          cord = m("cord");
    root.Add<ty::MeshRenderer>(ty::Meshes::Box(), body).SetMaterials({body, trim});
    ty::SceneObject& lever = ty::SceneObject::Create("lever", &root.GetTransform());
    lever.Add<ty::MeshRenderer>(ty::Meshes::Box(), slot);
    ty::SceneObject& coil = ty::SceneObject::Create("coil", &root.GetTransform());
    coil.Add<ty::SkinnedMeshRenderer>(ty::Meshes::Box(), skin).SetMaterials({skin, cord});
    RecordingHazard& hazard = root.Add<RecordingHazard>();
    root.SetActive(true);

    ASSERT_EQ(hazard.meshRenderer.size(), 2u);
    ASSERT_EQ(hazard.skinnedMeshRenderer.size(), 1u);
    EXPECT_EQ(hazard._materials, (std::vector<ty::MaterialRef>{body, trim, slot}));
    EXPECT_EQ(hazard._skinnedMaterials, (std::vector<ty::MaterialRef>{skin, cord}));

    const ty::MaterialRef red = m("error");
    hazard.ErrorPlacing(true, red);
    for (const auto& r : hazard.meshRenderer)
        EXPECT_EQ(r->Materials(), std::vector<ty::MaterialRef>(r->Materials().size(), red));
    EXPECT_EQ(hazard.skinnedMeshRenderer[0]->Materials(), (std::vector<ty::MaterialRef>{red, red}));

    hazard.ErrorPlacing(false, red);
    EXPECT_EQ(hazard.meshRenderer[0]->Materials(), (std::vector<ty::MaterialRef>{body, trim}));
    EXPECT_EQ(hazard.meshRenderer[1]->Materials(), (std::vector<ty::MaterialRef>{slot}));
    EXPECT_EQ(hazard.skinnedMeshRenderer[0]->Materials(), (std::vector<ty::MaterialRef>{skin, cord}));

    // No error material: the look is kept and the log says why.
    hazard.ErrorPlacing(true, nullptr);
    EXPECT_EQ(hazard.meshRenderer[0]->Materials(), (std::vector<ty::MaterialRef>{body, trim}));
    EXPECT_TRUE(log_->Contains("obstacle 'toaster': ErrorPlacing was given no error material"));
}

// A placement controller that only notes which hazard it was asked to move.
class NotingPlacement : public ObstaclePlacement {
  public:
    std::vector<KestroGames::Tumbleyard::Obstacle*> moved;
    void MoveSelectedObstacle(KestroGames::Tumbleyard::Obstacle* obstacle) override {
        moved.push_back(obstacle);
    }
};

TEST_F(ObstacleTest, PressingAHazardOrAPartWithTheHelperAsksThePlacementToMoveIt) {
    ty::SceneObject& cameraObject = ty::SceneObject::Create("camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPositionAndRotation(Vec3(-10, 0, 0), ty::AngleAxis(90.0f, Vec3(0, 1, 0)));
    ty::Camera& camera = cameraObject.Add<ty::Camera>();

    RecordingHazard& hazard = MakeHazard(Vec3(0, 0, -2), Vec3(1));
    ty::SceneObject& blade = ty::SceneObject::Create("blade", &hazard.GetTransform());
    blade.GetTransform().SetLocalPosition(Vec3(0, 0, 4));
    blade.Add<ty::BoxCollider>();
    auto& helper = blade.Add<DragObstacleHelper>();
    EXPECT_EQ(helper.obstacle.Get(), &hazard);
    ty::SceneObject& loose = ty::SceneObject::Create("loose", &hazard.GetTransform());
    loose.GetTransform().SetLocalPosition(Vec3(0, 3, 0));
    loose.Add<ty::BoxCollider>();
    RunFrames(1);

    auto press = [&](const ty::SceneObject& on) {
        Input().PressAt(ty::Vec2(camera.WorldToScreen(on.GetTransform().Position())));
        RunFrames(1);
        Input().Release();
        RunFrames(1);
    };
    // No placement controller yet: the press is heard and nothing happens.
    press(hazard.GetObject());

    ty::SceneObject& editor = ty::SceneObject::Create("editor");
    auto& placement = editor.Add<NotingPlacement>();
    ObstaclePlacement::Instance = &placement;
    press(hazard.GetObject());
    press(blade);
    press(loose);  // a child collider without the helper is not a handle
    ASSERT_EQ(placement.moved.size(), 2u);
    EXPECT_EQ(placement.moved[0], &hazard);
    EXPECT_EQ(placement.moved[1], &hazard);
}

// While a hazard is being placed its real mesh collider is off and the convex copy stands in: a press on
// the copy must still pick the hazard up, placed or not.
TEST_F(EditHazardTest, APressOnTheConvexCopyWhileBeingPlacedPicksTheHazardUp) {
    ty::SceneObject& cameraObject = ty::SceneObject::Create("camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPositionAndRotation(Vec3(-10, 0, 0), ty::AngleAxis(90.0f, Vec3(0, 1, 0)));
    ty::Camera& camera = cameraObject.Add<ty::Camera>();
    auto& placement = ty::SceneObject::Create("editor").Add<NotingPlacement>();
    ObstaclePlacement::Instance = &placement;
    RecordingHazard& hazard = Build(false);
    // Above the plate and the bumper: only the mesh (or its copy) is there.
    const ty::Vec2 onMeshOnly(camera.WorldToScreen(Vec3(0, 0.3f, 0.3f)));
    for (bool beingPlaced : {false, true, false, true}) {
        SCOPED_TRACE(beingPlaced ? "being placed" : "placed");
        hazard.SetConvex(beingPlaced);
        RunFrames(1);
        ty::RayHit hit;
        ASSERT_TRUE(ty::Physics::RayCast(camera.ScreenRay(onMeshOnly), hit));
        EXPECT_EQ(&hit.collider->GetObject(), beingPlaced ? hazard.childCollider.Get() : &hazard.GetObject());
        placement.moved.clear();
        Input().PressAt(onMeshOnly);
        RunFrames(1);
        Input().Release();
        RunFrames(1);
        EXPECT_EQ(placement.moved, std::vector<KestroGames::Tumbleyard::Obstacle*>{&hazard});
    }
}

TEST_F(ObstacleTest, AHelperWithNoHazardAboveItSaysSo) {
    ty::SceneObject& stray = ty::SceneObject::Create("stray");
    stray.Add<DragObstacleHelper>().OnPressed();
    EXPECT_TRUE(log_->Contains("DragObstacleHelper on 'stray': no Obstacle on it or above it"));
}

// Turns its object somewhere else every frame, as a body writing back its pose would.
class Twister : public ty::Component {
  public:
    void OnFrame() override { GetTransform().SetRotation(ty::AngleAxis(45.0f, Vec3(0, 1, 0))); }
};

TEST_F(ObstacleTest, ARotationSetDuringAFrameHoldsAtItsEnd) {
    RecordingHazard& hazard = MakeHazard(Vec3(0), Vec3(1));
    hazard.GetObject().Add<Twister>();
    RunFrames(1);
    const ty::Quat turned = ty::AngleAxis(30.0f, Vec3(1, 0, 0));
    hazard.SetRotation(turned);
    EXPECT_LT(ty::AngleBetween(hazard.GetRotation(), turned), 1e-3f);
    RunFrames(1);  // the twister turns it in OnFrame; the end of the frame turns it back
    EXPECT_LT(ty::AngleBetween(hazard.GetRotation(), turned), 1e-3f);
    RunFrames(1);  // once only
    EXPECT_GT(ty::AngleBetween(hazard.GetRotation(), turned), 10.0f);

    hazard.SetPosition(Vec3(1, 2, 3));
    EXPECT_EQ(hazard.GetPosition(), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace obstacle_testing
