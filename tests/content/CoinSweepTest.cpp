// Coins sweep only when fast: these fire them, flat face first (their thinnest way), at the solids of the
// first course at speeds from just below the sweeping threshold to more than any coin reaches in play, and
// look for one that came out through the far side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/DemoCourse.h"
#include "content/PoolTemplates.h"
#include "engine/core/Scenes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/Template/ParticlePool.h"
#include "support/EngineTest.h"

namespace content {
namespace {

using ty::Quat;
using ty::Vec3;

// A coin let go at the top of the course reaches about 17.7 m/s at the floor; in the demo runs none goes
// faster than about 10 m/s.
constexpr float kFastestCoin = 18.0f;

// A solid slab of the course, seen along its thinnest axis.
struct Slab {
    const ty::BoxCollider* box;
    Vec3 centre, normal, tangent, side;  // normal points to where the coins come from
    float halfThickness, halfTangent, halfSide;

    // Whether a point has come out beyond the far face, within the slab's outline.
    bool Through(const Vec3& p) const {
        const Vec3 d = p - centre;
        return glm::dot(d, normal) < -halfThickness && std::abs(glm::dot(d, tangent)) < halfTangent &&
               std::abs(glm::dot(d, side)) < halfSide;
    }
};

class CoinSweepTest : public ty::testing::EngineTest {
  protected:
    DemoCourseChoice demo_;
    void SetUp() override {
        EngineTest::SetUp();
        RegisterScenes();
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName));
        RunFrames(1);
    }

    static std::vector<ty::BoxCollider*> Boxes(const std::string& name) {
        std::vector<ty::BoxCollider*> boxes, named;
        ty::FindAll(boxes);
        for (ty::BoxCollider* b : boxes) {
            if (b->GetObject().Name() == name && !b->IsTrigger())
                named.push_back(b);
        }
        return named;
    }

    // `towards`: a point on the side the coins come from.
    static Slab SlabOf(const ty::BoxCollider& box, const Vec3& towards) {
        const ty::Transform& t = box.GetTransform();
        const Vec3 size = box.Size() * t.WorldScale();
        int thin = 0;
        for (int a = 1; a < 3; ++a)
            thin = size[a] < size[thin] ? a : thin;
        const int u = (thin + 1) % 3, w = (thin + 2) % 3;
        auto axis = [&](int a) {
            Vec3 v(0.0f);
            v[a] = 1.0f;
            return t.Rotation() * v;
        };
        Slab s{&box,           t.Position() + t.Rotation() * (box.Center() * t.WorldScale()),
               axis(thin),     axis(u),
               axis(w),        0.5f * size[thin],
               0.5f * size[u], 0.5f * size[w]};
        if (glm::dot(towards - s.centre, s.normal) < 0.0f)
            s.normal = -s.normal;
        return s;
    }
};

TEST_F(CoinSweepTest, NoCoinPassesThroughTheRampsWallsFloorOrThinHazardParts) {
    struct Target {
        const char* name;
        Vec3 from;  // a point on the side the coins come from
    };
    const Target targets[] = {
        {"Ramp 1", Vec3(0, 30, 0)},        {"Ramp 2", Vec3(0, 30, 0)},    {"Ramp 3", Vec3(0, 30, 0)},
        {"Landing floor", Vec3(0, 30, 0)}, {"Wall left", Vec3(0, 10, 0)}, {"Wall right", Vec3(0, 10, 0)},
        {"Top plate", Vec3(0, 30, 0)},     {"Piston 2", Vec3(0, 30, 0)},
    };
    const float speeds[] = {2.0f, 0.5f * kThinnestCourseSolid / 0.02f + 0.5f, 6.0f, 10.0f, kFastestCoin};
    const float slants[] = {0.0f, 0.5f, 1.5f};  // along the slab per unit towards it

    ParticlePool* pool = ParticlePool::Instance.Get();
    ASSERT_NE(pool, nullptr);
    struct Shot {
        ty::RigidBody* coin;
        const Slab* slab;
        std::string what;
    };
    std::vector<Slab> slabs;
    slabs.reserve(std::size(targets));
    for (const Target& t : targets) {
        const std::vector<ty::BoxCollider*> boxes = Boxes(t.name);
        ASSERT_FALSE(boxes.empty()) << t.name;
        slabs.push_back(SlabOf(*boxes.front(), t.from));
        EXPECT_GE(2.0f * slabs.back().halfThickness, kThinnestCourseSolid - 1e-4f)
            << t.name << " is thinner than the coins are swept for";
    }
    std::vector<Shot> shots;
    for (size_t i = 0; i < slabs.size(); ++i) {
        const Slab& s = slabs[i];
        for (float speed : speeds) {
            for (float slant : slants) {
                const Vec3 direction = glm::normalize(-s.normal + slant * s.tangent);
                // Two steps' flight before the face, aimed at the middle of the slab.
                const float lead = s.halfThickness + 0.1f + 2.0f * 0.02f * speed;
                const Vec3 start = s.centre - direction * (lead / glm::dot(direction, -s.normal));
                ty::RigidBody* coin = pool->coinsPool.Take();
                ASSERT_NE(coin, nullptr);
                coin->GetObject().SetActive(true);
                // Flat face first: the thinnest the coin can be along its flight.
                coin->GetTransform().SetPositionAndRotation(start, glm::rotation(Vec3(0, 1, 0), direction));
                coin->SetVelocity(direction * speed);
                coin->SetAngularVelocity(Vec3(0.0f));
                coin->WakeUp();
                shots.push_back({coin, &s,
                                 std::string(targets[i].name) + " at " + std::to_string(speed) +
                                     " m/s, slant " + std::to_string(slant)});
            }
        }
    }
    ASSERT_LE(shots.size(), pool->coinsPool.Size()) << "every shot needs a coin of its own";
    std::vector<bool> through(shots.size(), false);
    for (int step = 0; step < 12; ++step) {
        RunPhysicsSteps(1);
        for (size_t i = 0; i < shots.size(); ++i)
            through[i] = through[i] || shots[i].slab->Through(shots[i].coin->GetTransform().Position());
    }
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_FALSE(through[i]) << "a coin passed through " << shots[i].what;
}

}  // namespace
}  // namespace content
