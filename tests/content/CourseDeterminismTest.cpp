// A seeded headless run of the first course gives the same physics every time: two runs agree body for
// body, and the state of every body after a minute matches the hash stored below, so a change in physics
// results shows even when it is the same in both runs.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/DemoCourse.h"
#include "engine/core/Scenes.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/HeadlessLoop.h"
#include "support/EngineTest.h"

namespace content {
namespace {

// The state of every body after kRunSeconds of the seeded course run. Update it only when a change of
// physics results is intended (colliders, layers, solver settings, hazard tuning ...): the failure message
// prints the new value.
constexpr uint64_t kCourseRunHash = 0x2419c825cbb6968bull;
constexpr double kRunSeconds = 60.0;

struct BodyState {
    ty::Vec3 position;
    ty::Quat rotation;
    ty::Vec3 velocity;
    ty::Vec3 angularVelocity;
};

std::vector<BodyState> BodyStates() {
    std::vector<ty::RigidBody*> bodies;
    ty::FindAll(bodies, true);
    std::vector<BodyState> states;
    for (ty::RigidBody* b : bodies) {
        const ty::Transform& t = b->GetTransform();
        states.push_back({t.Position(), t.Rotation(), b->Velocity(), b->AngularVelocity()});
    }
    return states;
}

// FNV-1a over the exact bits of every value, so the smallest difference in any body changes it.
class StateHash {
  public:
    void Add(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            value_ ^= (bits >> (8 * i)) & 0xFFu;
            value_ *= 0x100000001B3ull;
        }
    }
    void Add(const ty::Vec3& v) {
        for (int i = 0; i < 3; ++i)
            Add(v[i]);
    }
    void Add(const ty::Quat& q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    uint64_t Value() const { return value_; }

  private:
    uint64_t value_ = 0xCBF29CE484222325ull;
};

uint64_t HashOf(const std::vector<BodyState>& states) {
    StateHash hash;
    hash.Add(float(states.size()));
    for (const BodyState& s : states) {
        hash.Add(s.position);
        hash.Add(s.rotation);
        hash.Add(s.velocity);
        hash.Add(s.angularVelocity);
    }
    return hash.Value();
}

class CourseDeterminismTest : public ty::testing::EngineTest {
  protected:
    DemoCourseChoice demo_;
    std::vector<BodyState> RunCourse() {
        RegisterScenes();
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName));
        ty::HeadlessLoop loop(GetEngine());
        ty::HeadlessRunLimits limits;
        limits.maxSeconds = kRunSeconds;
        loop.Run(limits);
        return BodyStates();
    }
};

TEST(CourseStateHash, EveryBitOfEveryValueCounts) {
    const BodyState body{ty::Vec3(1, 2, 3), ty::Quat(1, 0, 0, 0), ty::Vec3(0.5f), ty::Vec3(-0.25f)};
    const uint64_t base = HashOf({body});
    BodyState nudged = body;
    nudged.angularVelocity.z = std::nextafter(body.angularVelocity.z, 0.0f);
    EXPECT_NE(HashOf({nudged}), base) << "one ulp of one value";
    EXPECT_NE(HashOf({body, body}), base) << "one more body";
    BodyState swapped = body;
    std::swap(swapped.position.x, swapped.position.y);
    EXPECT_NE(HashOf({swapped}), base) << "values in another order";
}

TEST_F(CourseDeterminismTest, ASeededMinuteOfTheCourseGivesTheStoredStateTwice) {
    const std::vector<BodyState> first = RunCourse();
    Restart();
    const std::vector<BodyState> second = RunCourse();

    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, second[i].position) << "body " << i;
        EXPECT_EQ(first[i].rotation, second[i].rotation) << "body " << i;
        EXPECT_EQ(first[i].velocity, second[i].velocity) << "body " << i;
        EXPECT_EQ(first[i].angularVelocity, second[i].angularVelocity) << "body " << i;
    }

    const uint64_t hash = HashOf(first);
    EXPECT_EQ(hash, kCourseRunHash) << std::hex << std::showbase
                                    << "the course's physics results changed: its bodies now hash to " << hash
                                    << ". If the change of physics is intended, set kCourseRunHash in "
                                       "tests/content/CourseDeterminismTest.cpp to this value; if not, "
                                       "something made the run differ.";
}

}  // namespace
}  // namespace content
