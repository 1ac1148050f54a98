/*
 * Runs scene loads through a real test engine and checks what is left afterwards. Marker
 * components append their label to the shared destroyed list when they go, so that list tells
 * which objects a load tore down, and the engine's object list tells which remain. A requested
 * load takes effect only when a frame is run, so the expectations sit on both sides of RunFrames.
 */
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

std::vector<std::string> destroyed;

class Marker : public Component {
  public:
    std::string label;
    explicit Marker(std::string l = "") : label(std::move(l)) {}
    void OnDestroyed() override { destroyed.push_back(label); }
};

class ScenesTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list outlives a single test, so labels of an earlier one would show up here without
        // this.
        destroyed.clear();
    }
};

TEST_F(ScenesTest, LoadAtTheEndOfTheFrameKeepsSurvivorsAndDestroysTheRest) {
    int first = Scenes::Register("first", [] {
        SceneObject::Create("plain").Add<Marker>("plain");
        SceneObject& keeper = SceneObject::Create("keeper");
        keeper.Add<Marker>("keeper");
        // The child is not marked itself; it survives because its parent is kept.
        SceneObject::Create("kept child", &keeper.GetTransform()).Add<Marker>("kept child");
        KeepAcrossScenes(keeper);
    });
    int second = Scenes::Register("second", [] { SceneObject::Create("fresh").Add<Marker>("fresh"); });
    EXPECT_EQ(Scenes::Count(), 2);
    GetEngine().GetScenes().LoadNow(first);
    EXPECT_EQ(Scenes::ActiveIndex(), first);

    Scenes::Load(second);
    EXPECT_EQ(Scenes::ActiveIndex(), first) << "the load waits for the end of the frame";
    EXPECT_TRUE(destroyed.empty());
    RunFrames(1);
    EXPECT_EQ(Scenes::ActiveIndex(), second);
    EXPECT_EQ(Scenes::ActiveName(), "second");
    EXPECT_EQ(destroyed, (std::vector<std::string>{"plain"}));

    std::vector<std::string> names;
    for (SceneObject* o : GetEngine().Objects().Objects())
        names.push_back(o->Name());
    // Sorted so that the check does not depend on the order in which the engine lists objects.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fresh", "keeper", "kept child"}));

    // Loading the same scene again rebuilds it and still keeps the survivors.
    Scenes::Load("second");
    RunFrames(1);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"plain", "fresh"}));
    EXPECT_EQ(GetEngine().Objects().Objects().size(), 3u);
}

TEST_F(ScenesTest, AnIndexOutsideTheListIsLoggedAndIgnored) {
    Scenes::Register("only", [] {});
    Scenes::Load(5);
    Scenes::Load("missing");
    RunFrames(1);
    // -1 means no scene has become active.
    EXPECT_EQ(Scenes::ActiveIndex(), -1);
    EXPECT_TRUE(log_->Contains("build index 5 is outside the list of 1 scenes"));
    EXPECT_TRUE(log_->Contains("no scene named 'missing'"));
}

}  // namespace
}  // namespace ty
