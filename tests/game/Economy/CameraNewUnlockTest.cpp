// The unlock close-up: a new thing is shown for two seconds, and not more often than every three.
#include "game/Economy/IdleGame/CameraNewUnlock.h"

#include "engine/core/ObjectRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SceneGraphics.h"
#include "engine/render/VirtualCamera.h"
#include "support/EngineTest.h"

namespace {

using KestroGames::IdleGame::CameraNewUnlock;
using ty::Vec3;

// Plays the unlock close-up in a running engine and reads which virtual camera is on, what it
// follows and where the main camera stands. SetUp builds a camera brain, one virtual camera, two
// machines to look at and the component under test; the tests then call SetTarget and move game
// time on. A frame goes by before the first request, because the component switches its close-up
// off in that frame and not when it wakes.
class CameraNewUnlockTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override { engine.AddSystem<ty::SceneGraphics>(); }

    void SetUp() override {
        EngineTest::SetUp();
        // A copy that finds Instance already taken destroys itself, so the pointer must be empty
        // before the component below wakes.
        CameraNewUnlock::Instance = nullptr;
        ty::SceneObject& camera = ty::SceneObject::Create("Main Camera");
        camera.GetTransform().SetPosition({-10, 0, 0});
        brain = &camera.Add<ty::CameraBrain>();
        vcam = &ty::SceneObject::Create("close-up").Add<ty::VirtualCamera>();
        for (int i = 0; i < 2; ++i) {
            ty::SceneObject& machine = ty::SceneObject::Create(i == 0 ? "first machine" : "second machine");
            machine.GetTransform().SetPosition({0, 3.0f * float(i), 10.0f * float(i)});
            machines[i] = &machine.GetTransform();
        }
        ty::SceneObject& o = ty::SceneObject::Create("unlock camera");
        // Kept inactive until virtualCamera is set, so the component does not wake without its
        // camera.
        o.SetActive(false);
        unlock = &o.Add<CameraNewUnlock>();
        unlock->virtualCamera = vcam;
        o.SetActive(true);
    }
    void TearDown() override {
        CameraNewUnlock::Instance = nullptr;
        EngineTest::TearDown();
    }
    // Takes an absolute game time and runs only what is left until then, so overshoot in one step
    // does not add to the next. The time must not lie in the past.
    void RunUntil(float seconds) { RunSeconds(double(seconds) - ty::Time::Now()); }

    ty::CameraBrain* brain = nullptr;
    ty::VirtualCamera* vcam = nullptr;
    ty::Transform* machines[2] = {};
    CameraNewUnlock* unlock = nullptr;
};

TEST_F(CameraNewUnlockTest, TheFirstCopyStaysAcrossScenesWithItsCloseUpOff) {
    EXPECT_TRUE(vcam->IsEnabled()) << "switched off before its first frame";
    RunFrames(1);
    EXPECT_FALSE(vcam->IsEnabled());
    EXPECT_EQ(CameraNewUnlock::Instance.Get(), unlock);
    EXPECT_EQ(unlock->GetObject().SceneId(), ty::ObjectRegistry::kPersistentScene);

    ty::SceneObject& second = ty::SceneObject::Create("second unlock camera");
    // No frame runs before the checks: the second copy has to destroy its whole object while it is
    // being added.
    second.Add<CameraNewUnlock>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(CameraNewUnlock::Instance.Get(), unlock);
}

TEST_F(CameraNewUnlockTest, ShowsATargetForTwoSecondsAndRefusesAnotherWithinThree) {
    RunFrames(1);
    const float t0 = ty::Time::Now();
    struct Step {
        float at;       // seconds after the first request
        int request;    // machine asked for, or -1 for none
        bool on;        // the close-up is on afterwards
        int following;  // machine it follows
    };
    // Both limits count from the last accepted request. The one at 3.05 is accepted, so its
    // close-up ends at about 5.05: still on at 4.9, off at 5.2. Switching off keeps the old
    // target, hence machine 0 at 2.1 and 2.5.
    const Step steps[] = {
        {0.0f, 0, true, 0},  {1.0f, 1, true, 0},    // too soon: the first stays
        {1.9f, -1, true, 0}, {2.1f, -1, false, 0},  // two seconds on, then off
        {2.5f, 1, false, 0},                        // still within three seconds of the first
        {3.05f, 1, true, 1}, {4.9f, -1, true, 1},  {5.2f, -1, false, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        if (step.at > 0.0f)
            RunUntil(t0 + step.at);
        if (step.request >= 0)
            unlock->SetTarget(*machines[step.request]);
        EXPECT_EQ(vcam->IsEnabled(), step.on);
        EXPECT_EQ(vcam->follow.Get(), machines[step.following]);
        EXPECT_EQ(vcam->lookAt.Get(), machines[step.following]);
    }
}

TEST_F(CameraNewUnlockTest, TheMainCameraIsTakenToTheTargetAndGivenBack) {
    RunFrames(1);
    unlock->SetTarget(*machines[1]);
    // Long enough for the blend to finish, yet inside the two seconds of the close-up.
    RunSeconds(1.5);
    EXPECT_EQ(brain->Live(), vcam);
    // The close-up stands at the machine plus its offset once the blend is over.
    EXPECT_NEAR(glm::distance(brain->GetTransform().Position(), Vec3(0, 3, 10) + vcam->followOffset), 0.0f,
                1e-3f);
    // Now 3.5 seconds after the request: the close-up ended at 2, which leaves 1.5 for the blend
    // back.
    RunSeconds(2.0);
    EXPECT_EQ(brain->Live(), nullptr);
    EXPECT_NEAR(glm::distance(brain->GetTransform().Position(), Vec3(-10, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(CameraNewUnlockTest, WithoutAVirtualCameraARequestIsIgnored) {
    unlock->virtualCamera = nullptr;
    RunFrames(1);
    unlock->SetTarget(*machines[0]);
    // Shorter than the three-second wait, so a request that had been counted would still block the
    // next one.
    RunSeconds(2.5);
    unlock->virtualCamera = vcam;
    // The ignored request did not start the three-second wait.
    unlock->SetTarget(*machines[1]);
    EXPECT_TRUE(vcam->IsEnabled());
    EXPECT_EQ(vcam->follow.Get(), machines[1]);
}

}  // namespace
