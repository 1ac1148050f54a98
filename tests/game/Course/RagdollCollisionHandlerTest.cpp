/*
 * Checks the per-muscle damage records and the muscle collision broadcaster on a simulated figure.
 * Both tests attach their component through the fixture's extra hook, so it is configured before
 * the figure wakes. The first test then damages the records and detaches an arm by hand, raises
 * the shared reset event and expects records and joints to be restored. The second rebuilds the
 * world for each case and counts the callbacks that reach a listener.
 */
#include "game/Course/CustomMuscleCollisionBroadcaster.h"
#include "game/Course/RagdollCollisionHandler.h"
#include "game/Course/RagdollFixture.h"

namespace ty::testing {
namespace {

using RagdollCollisionHandlerTest = RagdollTest;

TEST_F(RagdollCollisionHandlerTest, KeepsOneRecordPerMuscleAndMendsTheFigureAtEveryReset) {
    RagdollCollisionHandler* handler = nullptr;
    FigureSetup setup;
    setup.state = PuppetState::Dead;
    setup.extra = [&](SceneObject& figure) {
        handler = &figure.Add<RagdollCollisionHandler>();
        handler->boneHealth = 30.0f;
    };
    ZeroGravity();
    Figure(setup);
    RunPhysicsSteps(1);
    EXPECT_EQ(RagdollCollisionHandler::Instance.Get(), handler);
    EXPECT_EQ(handler->puppet.Get(), puppet_);
    ASSERT_EQ(handler->boneDataList.size(), puppet_->muscles.size());
    for (size_t i = 0; i < puppet_->muscles.size(); ++i) {
        const BoneData& bone = handler->boneDataList[i];
        // Records follow the order of the puppet's muscles, so one index serves both lists; the
        // rest of this test relies on that.
        EXPECT_EQ(bone.boneTransform.Get(), &puppet_->muscles[i].rigidbody->GetTransform());
        EXPECT_EQ(bone.muscleIndex, int(i));
        EXPECT_FLOAT_EQ(bone.maxHealth, 30.0f);
        EXPECT_FLOAT_EQ(bone.currentHealth, 30.0f);
        EXPECT_FALSE(bone.disconnected);
    }

    // An arm came off (with its forearm) and flew away.
    const int arm = puppet_->MuscleIndex("UpperArmLeft");
    const int forearm = puppet_->MuscleIndex("LowerArmLeft");
    // Measured relative to the chest, so movement of the whole figure does not count as the arm
    // coming off.
    auto armFromChest = [&] {
        return glm::length(Body(arm).GetTransform().Position() -
                           Body(puppet_->MuscleIndex("UpperSpine")).GetTransform().Position());
    };
    const float attached = armFromChest();
    puppet_->DisconnectMuscle(arm);
    // The muscle is detached directly on the puppet, so the test fills in the matching damage
    // state itself.
    handler->boneDataList[size_t(arm)].disconnected = true;
    handler->boneDataList[size_t(arm)].currentHealth = 0.0f;
    handler->boneDataList[0].currentHealth = 5.0f;
    handler->currentDisconnected = 1;
    // Both parts get the same velocity, so the forearm travels with the upper arm.
    Body(arm).SetVelocity(Vec3(0, 0, 3));
    Body(forearm).SetVelocity(Vec3(0, 0, 3));
    RunPhysicsSteps(20);
    ASSERT_GT(armFromChest(), attached + 0.5f);

    ::Ragdoll::OnRagdollReset.Raise();
    // No step runs between the event and these checks: reconnecting and mending happen inside the
    // event call.
    EXPECT_TRUE(puppet_->IsConnected(arm));
    EXPECT_TRUE(puppet_->IsConnected(forearm));
    EXPECT_EQ(handler->currentDisconnected, 0);
    for (const BoneData& bone : handler->boneDataList) {
        EXPECT_FALSE(bone.disconnected);
        EXPECT_FLOAT_EQ(bone.currentHealth, 30.0f);
    }
    RunPhysicsSteps(5);
    EXPECT_NEAR(armFromChest(), attached, 0.1f) << "the arm is joined to the figure again";

    // A disabled handler is deaf to resets.
    handler->boneDataList[0].currentHealth = 1.0f;
    // A reset would write 30 here, so a value still at 1 proves that the handler did not hear it.
    handler->SetEnabled(false);
    ::Ragdoll::OnRagdollReset.Raise();
    EXPECT_FLOAT_EQ(handler->boneDataList[0].currentHealth, 1.0f);
}

TEST_F(RagdollCollisionHandlerTest, TheBroadcasterPassesOnCollisionsOnlyWhileItsPuppetRuns) {
    for (bool puppetRuns : {true, false}) {
        SCOPED_TRACE(puppetRuns);
        // Each case needs a fresh world; the framework's own SetUp and TearDown pair up with these
        // calls.
        TearDown();
        SetUp();
        Ground();
        CustomMuscleCollisionBroadcaster* broadcaster = nullptr;
        FigureSetup setup;
        setup.position = Vec3(0, 0.3f, 0);
        setup.state = PuppetState::Dead;
        setup.extra = [&](SceneObject& figure) {
            Puppet& p = *figure.Get<Puppet>();
            const int shin = p.MuscleIndex("LowerLegLeft");
            broadcaster =
                &p.muscles[size_t(shin)].rigidbody->GetObject().Add<CustomMuscleCollisionBroadcaster>();
            broadcaster->puppet = &p;
            broadcaster->muscleIndex = shin;
        };
        Figure(setup);
        int heard = 0;
        broadcaster->onMuscleCollision.Add(
            [&](CustomMuscleCollisionBroadcaster& from, const Contact& contact) {
                EXPECT_EQ(&from, broadcaster);
                EXPECT_EQ(contact.otherObject->Name(), "ground");
                ++heard;
            });
        // Only the puppet is switched off; the broadcaster stays enabled, so silence must come
        // from its check of the puppet.
        puppet_->SetEnabled(puppetRuns);
        RunPhysicsSteps(40);
        EXPECT_EQ(heard > 0, puppetRuns);
        EXPECT_LE(heard, 3) << "only beginnings are passed on";
    }
}

}  // namespace
}  // namespace ty::testing
