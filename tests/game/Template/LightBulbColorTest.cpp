/*
 * Throws balls through a trigger box and watches two bulbs swap materials, a particle effect start
 * and the level multiplier rise. The physics system produces the enter and leave events, so the
 * tests depend on simulated time: a ball starts 4 units out at 8 units a second. The fixture
 * builds the bulbs dark and the effect stopped, and the tests then read the bulbs' materials, the
 * effect and the game manager's multiplier.
 */
#include "game/Template/LightBulbColor.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleEffect.h"
#include "game/Template/GameManager.h"
#include "support/EngineTest.h"

namespace {

class LightBulbColorTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override { engine.AddSystem<ty::PhysicsWorld>(); }

    void SetUp() override {
        EngineTest::SetUp();
        gm = &ty::SceneObject::Create("game manager").Add<GameManager>();
        dark = ty::Material::Create("dark", ty::Vec4(0.1f, 0.1f, 0.1f, 1));
        lit = ty::Material::Create("lit", ty::Vec4(1, 1, 0.6f, 1));

        // The bulbs' trigger: a 2-unit box at the origin.
        ty::SceneObject& row = ty::SceneObject::Create("bulbs");
        // Size 2 around the origin puts the faces 1 unit out, so balls starting at 4 or -4 begin
        // outside.
        row.Add<ty::BoxCollider>().SetSize(ty::Vec3(2));
        row.Get<ty::BoxCollider>()->SetTrigger(true);
        lights = &row.Add<LightBulbColor>();
        for (int i = 0; i < 2; ++i) {
            ty::SceneObject& bulb = ty::SceneObject::Create("bulb", &row.GetTransform());
            lights->m_lightbulbMesh.push_back(&bulb.Add<ty::MeshRenderer>(ty::Meshes::Sphere(0.1f), dark));
        }
        ty::SceneObject& sparks = ty::SceneObject::Create("sparks", &row.GetTransform());
        effect = &sparks.Add<ty::ParticleEffect>();
        effect->Stop(true);
        lights->ps.push_back(effect);
        lights->m_lightMat = lit;
        RunFrames(1);  // the manager settles on its main menu first
    }

    // A ball that flies straight along `velocity` from `from`.
    ty::SceneObject& Throw(const char* tag, ty::Vec3 from, ty::Vec3 velocity) {
        ty::SceneObject& ball = ty::SceneObject::Create("ball");
        ball.SetTag(tag);
        ball.GetTransform().SetPosition(from);
        ball.Add<ty::SphereCollider>().SetRadius(0.2f);
        ty::RigidBody& body = ball.Add<ty::RigidBody>();
        // Without gravity the speed stays constant, which keeps the timings in the tests exact.
        body.SetUseGravity(false);
        body.SetVelocity(velocity);
        return ball;
    }

    // True only when no bulb is left unlit. A false result means at least one bulb lacks the lit
    // material, not that all are dark.
    bool Lit() const {
        for (const auto& bulb : lights->m_lightbulbMesh)
            if (bulb->Materials()[0] != lit)
                return false;
        return true;
    }

    GameManager* gm = nullptr;
    LightBulbColor* lights = nullptr;
    ty::ParticleEffect* effect = nullptr;
    ty::MaterialRef dark, lit;
};

TEST_F(LightBulbColorTest, LightsWhileTheRagdollPassesAndDimsWhenItLeavesBelow) {
    struct Case {
        const char* name;
        const char* tag;
        ty::Vec3 from, velocity;
        bool litInside, litAfter;
    };
    // The direction of leaving decides the last column: the ball falling out below dims the bulbs,
    // the one leaving above keeps them lit. The untagged ball follows the first one's path, so
    // only its tag can explain the difference.
    const Case cases[] = {
        {"falls through", "Player", {0, 4, 0}, {0, -8, 0}, true, false},
        {"thrown up through", "Player", {0, -4, 0}, {0, 8, 0}, true, true},
        {"anything else", "Untagged", {0, 4, 0}, {0, -8, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunFrames(1);
        // The upward throw leaves the bulbs lit, so the state is reset here or the next case would
        // start lit.
        lights->ChangeColor(false);
        effect->Stop(true);
        ASSERT_FALSE(Lit());
        ty::SceneObject& ball = Throw(c.tag, c.from, c.velocity);
        // 8 units a second for 0.5 seconds covers the 4 units to the centre; the same again ends 4
        // units beyond it.
        RunSeconds(0.5);  // in the middle of the trigger
        EXPECT_EQ(Lit(), c.litInside);
        EXPECT_EQ(effect->IsEmitting(), c.litInside);
        RunSeconds(0.5);  // out on the far side
        EXPECT_EQ(Lit(), c.litAfter);
        ty::Destroy(ball);
        RunFrames(1);
    }
}

TEST_F(LightBulbColorTest, EnteringRaisesTheMultiplierWhenOneIsSet) {
    struct Case {
        int multiplyAmount, before, after;
    };
    // An amount of 0 means none is set and leaves the multiplier at 1. An amount of 3 raises 1 to
    // 3, while 2 does not lower an existing 5.
    for (const Case c : {Case{0, 1, 1}, Case{3, 1, 3}, Case{2, 5, 5}}) {
        SCOPED_TRACE(c.multiplyAmount);
        lights->multiplyAmount = c.multiplyAmount;
        gm->lvlMultiplier = c.before;
        ty::SceneObject& ball = Throw("Player", {0, 4, 0}, {0, -8, 0});
        RunSeconds(0.5);
        EXPECT_EQ(gm->lvlMultiplier, c.after);
        ty::Destroy(ball);
        RunSeconds(0.6);
    }
}

}  // namespace
