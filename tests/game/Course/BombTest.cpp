// The bomb: the first touch of the figure sets it off — the base hit rule, a blast on every muscle, the
// pooled explosion — and it leaves the course for good, whether or not the touch counted as a hit.
#include "game/Course/Bomb.h"

#include <vector>

#include "content/HazardTemplates.h"
#include "content/Humanoid.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/ParticleEffect.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/SaveLoad/Player.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using content::HazardLayout;
using KestroGames::Tumbleyard::Bomb;
using KestroGames::Tumbleyard::ObstaclePlacement;

// A placement controller that notes the hazards it is asked to take off the course, then does so.
class NotingRemovals : public ObstaclePlacement {
  public:
    std::vector<KestroGames::Tumbleyard::Obstacle*> removed;
    void RemoveObstacle(KestroGames::Tumbleyard::Obstacle* obstacle) override {
        removed.push_back(obstacle);
        ObstaclePlacement::RemoveObstacle(obstacle);
    }
};

class BombTest : public ObstacleTest {
  protected:
    void TearDown() override {
        ObstaclePlacement::Instance = nullptr;
        ObstacleTest::TearDown();
    }
    // The course's limp figure standing above a bomb (its fuse half a metre below the feet), so it drops onto
    // it at some 3 m/s.
    void FigureAboveABomb(float minHipsVelocity) {
        if (!pool)
            MakeCoinPool();
        ty::SceneObject& wallet = ty::SceneObject::Create("wallet");
        player = &wallet.Add<KestroGames::Player>();
        player->money = 100.0f;
        ty::SceneObject& holder = ty::SceneObject::Create("course");
        holder.SetActive(false);
        content::HumanoidOptions options;
        options.state = ty::PuppetState::Dead;
        puppet = &content::BuildHumanoid(&holder.GetTransform(), options);
        figure = &puppet->GetObject().Add<Ragdoll>();
        figure->puppet = puppet;
        figure->hips = puppet->muscles[0].rigidbody;
        figure->startPushRigidbody = puppet->muscles[0].rigidbody;
        holder.SetActive(true);
        Ragdoll::Instance = figure;

        ty::SceneObject& root =
            ty::Clone(content::BuildBombTemplate(), Vec3(0, -1.4f, 0), ty::IdentityRotation());
        bomb = root.Get<Bomb>();
        bomb->SetConvex(false);
        bomb->damage = 3.0f;
        bomb->minHipsVelocity = minHipsVelocity;
        bomb->explosionForce = 9.0f;
        bomb->explosionRadius = 4.0f;
        bombRef = bomb;
    }
    // Steps until the bomb has gone off (or two seconds passed); the muscles' velocities before that step
    // go to `before`.
    bool StepUntilItGoesOff(std::vector<Vec3>& before) {
        for (int i = 0; i < 100; ++i) {
            before.clear();
            for (const ty::Muscle& m : puppet->muscles)
                before.push_back(m.rigidbody->Velocity());
            RunPhysicsSteps(1);
            if (!bombRef || bomb->HasExploded())
                return true;
        }
        return false;
    }

    KestroGames::Player* player = nullptr;
    ty::Puppet* puppet = nullptr;
    Ragdoll* figure = nullptr;
    Bomb* bomb = nullptr;
    ty::Ref<Bomb> bombRef;
};

TEST_F(BombTest, TheFirstTouchSetsItOffOnEveryMuscleAndTakesItOffTheCourseHitOrNot) {
    struct Case {
        const char* name;
        float minHipsVelocity;
        bool counts;
        bool withPlacement;
    };
    const Case cases[] = {{"fast enough", 0.5f, true, true},
                          {"too slow", 50.0f, false, true},
                          {"on a course without an editor", 0.5f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ty::SceneObject& editor = ty::SceneObject::Create("editor");
        NotingRemovals* placement = nullptr;
        if (c.withPlacement) {
            placement = &editor.Add<NotingRemovals>();
            ObstaclePlacement::Instance = placement;
        }
        FigureAboveABomb(c.minHipsVelocity);
        const float health = figure->currentHealth;
        const Vec3 bombAt = bomb->GetPosition();
        std::vector<Vec3> before;
        ASSERT_TRUE(StepUntilItGoesOff(before)) << "the figure never set it off";
        const float paid = player->money - 100.0f;

        // The blast reaches every muscle: each is thrown upwards (the blast lifts), none was rising before.
        for (size_t i = 0; i < puppet->muscles.size(); ++i) {
            SCOPED_TRACE(puppet->muscles[i].name);
            EXPECT_LT(before[i].y, 0.5f);
            EXPECT_GT(puppet->muscles[i].rigidbody->Velocity().y - before[i].y, 1.5f);
        }
        // The pooled explosion plays where the bomb was, with the blast's sound (the bomb is gone).
        bool boomed = false;
        for (size_t i = 0; i < pool->explosionPool.Size(); ++i) {
            const ty::ParticleEffect* e = pool->explosionPool.At(i);
            const auto* blast = e->GetObject().Get<ty::AudioSource>();
            boomed = boomed || (e->GetObject().IsActive() && blast && blast->IsPlaying() &&
                                glm::distance(e->GetTransform().Position(), bombAt) < 1e-4f);
        }
        EXPECT_TRUE(boomed);
        if (c.counts) {
            EXPECT_EQ(figure->currentHealth, health - 3.0f);
            EXPECT_EQ(ActiveCoins(), 3);
        } else {
            EXPECT_EQ(figure->currentHealth, health) << "a touch too slow did damage";
            EXPECT_EQ(ActiveCoins(), 0) << "a touch too slow paid coins";
        }
        if (placement) {
            ASSERT_EQ(placement->removed.size(), 1u) << "taken off the course once";
            EXPECT_EQ(placement->removed[0], bomb);
        }
        // Gone at the end of the frame, for good: nothing of it stays, and nothing comes back for it.
        RunFrames(1);
        EXPECT_FALSE(bombRef) << "the bomb is still there";
        RunSeconds(0.5);
        EXPECT_EQ(player->money - 100.0f, paid) << "the used-up bomb paid something back";
        EXPECT_EQ(paid, c.counts ? 3.0f : 0.0f);

        ty::Destroy(puppet->GetObject().GetTransform().Parent()->GetObject());
        ty::Destroy(player->GetObject());
        ty::Destroy(editor);
        ObstaclePlacement::Instance = nullptr;
        for (size_t i = 0; i < pool->coinsPool.Size(); ++i)
            pool->coinsPool.At(i)->GetObject().SetActive(false);
        RunFrames(1);
    }
}

}  // namespace
}  // namespace obstacle_testing
