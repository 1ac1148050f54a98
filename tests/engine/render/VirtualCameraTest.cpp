#include "engine/render/VirtualCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneGraphics.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

class VirtualCameraTest : public testing::EngineTest {
  protected:
    void AddSystems(Engine& engine) override { engine.AddSystem<SceneGraphics>(); }

    void SetUp() override {
        EngineTest::SetUp();
        camera_ = &SceneObject::Create("Main Camera");
        camera_->GetTransform().SetPosition({-10, 0, 0});
        brain_ = &camera_->Add<CameraBrain>();
        brain_->blendSeconds = 1.0f;
        target_ = &SceneObject::Create("target");
        target_->GetTransform().SetPosition({0, 4, 2});
        auto& v = SceneObject::Create("close-up");
        vcam_ = &v.Add<VirtualCamera>();
        vcam_->follow = &target_->GetTransform();
        vcam_->lookAt = &target_->GetTransform();
        vcam_->followOffset = {-4, 0, 0};
        vcam_->SetEnabled(false);
    }

    Vec3 CameraPosition() const { return camera_->GetTransform().Position(); }

    SceneObject* camera_ = nullptr;
    SceneObject* target_ = nullptr;
    CameraBrain* brain_ = nullptr;
    VirtualCamera* vcam_ = nullptr;
};

TEST_F(VirtualCameraTest, BlendsToTheVirtualCameraAndBack) {
    RunFrames(3);
    EXPECT_EQ(CameraPosition(), Vec3(-10, 0, 0)) << "no virtual camera on: the camera is left alone";

    vcam_->SetEnabled(true);
    RunSeconds(0.5);
    // Half way in time is half way in place for an ease in and out.
    EXPECT_NEAR(glm::distance(CameraPosition(), Vec3(-7, 2, 1)), 0.0f, 0.15f);
    EXPECT_TRUE(brain_->IsBlending());
    RunSeconds(0.6);
    EXPECT_NEAR(glm::distance(CameraPosition(), Vec3(-4, 4, 2)), 0.0f, 1e-3f);
    EXPECT_FALSE(brain_->IsBlending());
    Vec3 forward = camera_->GetTransform().Forward();
    EXPECT_NEAR(glm::dot(forward, Vec3(1, 0, 0)), 1.0f, 1e-3f) << "looks at the target";

    // While on, the view keeps following the target.
    target_->GetTransform().SetPosition({0, 6, 2});
    RunFrames(1);
    EXPECT_NEAR(CameraPosition().y, 6.0f, 1e-3f);

    vcam_->SetEnabled(false);
    RunSeconds(1.1);
    EXPECT_NEAR(glm::distance(CameraPosition(), Vec3(-10, 0, 0)), 0.0f, 1e-3f);
    EXPECT_FALSE(brain_->IsDriving());
    // Afterwards the game may move the camera itself.
    camera_->GetTransform().SetPosition({-12, 1, 0});
    RunFrames(2);
    EXPECT_EQ(CameraPosition(), Vec3(-12, 1, 0));
}

TEST_F(VirtualCameraTest, TheLensBlendsToAVirtualCamerasFieldOfViewAndBackButIsLeftAloneOtherwise) {
    Camera& lens = camera_->Add<Camera>();
    lens.SetFieldOfView(50.0f);
    vcam_->fieldOfView = 30.0f;
    vcam_->SetEnabled(true);
    RunSeconds(0.5);
    EXPECT_NEAR(lens.FieldOfView(), 40.0f, 1.0f) << "half way, eased";
    RunSeconds(0.6);
    EXPECT_NEAR(lens.FieldOfView(), 30.0f, 1e-3f);
    vcam_->SetEnabled(false);
    RunSeconds(1.1);
    EXPECT_NEAR(lens.FieldOfView(), 50.0f, 1e-3f) << "back to the camera's own";

    // A virtual camera without a field of view of its own never touches the lens (a zoom owns it).
    vcam_->fieldOfView = 0.0f;
    vcam_->SetEnabled(true);
    RunSeconds(0.3);
    lens.SetFieldOfView(65.0f);
    RunSeconds(1.0);
    EXPECT_EQ(lens.FieldOfView(), 65.0f);
}

TEST_F(VirtualCameraTest, HigherPriorityLeadsAndDestroyedCameraCountsAsOff) {
    auto& wide = SceneObject::Create("wide");
    wide.GetTransform().SetPosition({-20, 10, 0});
    auto& wideCam = wide.Add<VirtualCamera>();
    wideCam.priority = 20;
    vcam_->SetEnabled(true);
    RunSeconds(1.1);
    EXPECT_EQ(brain_->Live(), &wideCam);
    EXPECT_NEAR(glm::distance(CameraPosition(), Vec3(-20, 10, 0)), 0.0f, 1e-3f);

    Destroy(wide);
    RunSeconds(1.1);
    EXPECT_EQ(brain_->Live(), vcam_);
    EXPECT_NEAR(glm::distance(CameraPosition(), Vec3(-4, 4, 2)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace ty
