/*
 * Covers looking objects up by type and tag, and checks that a headless run can be repeated
 * exactly from its seed. The second part fills an engine with randomly moving objects, runs it for
 * a fixed time and folds the final positions into one number to compare between runs.
 */
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessLoop.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

class Marked : public Component {};

class FindTest : public testing::EngineTest {};

TEST_F(FindTest, FindsByTypeAndTagSkippingTemplatesAndInactiveObjects) {
    SceneObject& tmpl = SceneObject::CreateTemplate("template");
    tmpl.Add<Marked>();
    tmpl.SetTag("Coin");
    SceneObject& hidden = SceneObject::Create("hidden");
    hidden.Add<Marked>();
    hidden.SetTag("Coin");
    hidden.SetActive(false);
    EXPECT_EQ(FindFirst<Marked>(), nullptr);
    // The template was created first and carries the same component, so getting the hidden
    // object's one shows that the flag admits inactive objects but not templates.
    EXPECT_EQ(FindFirst<Marked>(true), hidden.Get<Marked>());
    EXPECT_EQ(FindByTag("Coin"), nullptr);

    SceneObject& shown = Clone(tmpl);
    std::vector<Marked*> all;
    FindAll(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], shown.Get<Marked>());
    EXPECT_EQ(FindByTag("Coin"), &shown);
}

// An object nobody tagged carries no tag, so no tag a game asks for finds it.
TEST_F(FindTest, AnObjectNobodyTaggedHasAnEmptyTag) {
    SceneObject& plain = SceneObject::Create("plain");
    EXPECT_EQ(plain.Tag(), "");
    EXPECT_FALSE(plain.HasTag("Untagged"));
    EXPECT_EQ(FindByTag("Untagged"), nullptr);
    EXPECT_EQ(Clone(plain).Tag(), "");
}

// Moves by random steps in the physics step and the frame, so a run depends on the seed and the order.
class Wanderer : public Component {
  public:
    void OnPhysicsStep() override {
        GetTransform().Translate(Vec3(GameRandom().Range(-1.0f, 1.0f), 0, 0) * Time::Delta());
    }
    void OnFrame() override {
        GetTransform().Translate(GameRandom().InsideUnitSphere() * Time::Delta());
        // Random births make the number of objects, and so every later draw, depend on the
        // sequence so far; one changed draw spreads through the rest of the run.
        if (GameRandom().Range(0, 2000) == 0)
            SceneObject::Create("child").Add<Wanderer>();
    }
};

double RunWanderers(const std::filesystem::path& folder, uint64_t seed) {
    EngineOptions options;
    options.dataFolder = folder;
    options.seed = seed;
    Engine engine(options);
    for (int i = 0; i < 20; ++i)
        SceneObject::Create("w").Add<Wanderer>();
    HeadlessLoop loop(engine);
    HeadlessRunLimits limits;
    limits.maxSeconds = 10.0;
    HeadlessRunResult result = loop.Run(limits);
    // Ten simulated seconds make 600 frames, 60 to the second.
    EXPECT_EQ(result.frames, 600);
    double hash = 0.0;
    // The growing factor makes the sum depend on the order of the objects, and the weights 1, 3
    // and 7 keep the axes apart.
    int k = 1;
    for (SceneObject* o : AllObjects())
        hash += double(k++) * glm::dot(o->GetTransform().Position(), Vec3(1, 3, 7));
    return hash;
}

TEST_F(FindTest, HeadlessRunsWithTheSameSeedAreTheSameRun) {
    double a = RunWanderers(DataFolder(), 7);
    double b = RunWanderers(DataFolder(), 7);
    double c = RunWanderers(DataFolder(), 8);
    // The doubles are compared exactly on purpose, since a tolerance would hide small drift
    // between runs.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace ty
