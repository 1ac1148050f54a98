// More of the level kit placed into the runner level: paths and ropes, the floor button, slope following, the
// growing list and the snake's body.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleEffect.h"
#include "game/LevelKit/BezierPathCreator.h"
#include "game/LevelKit/BezierPathRenderer.h"
#include "game/LevelKit/MoveAndColorButton.h"
#include "game/LevelKit/ScrollListController.h"
#include "game/LevelKit/SimpleLineRendererRope.h"
#include "game/LevelKit/SlopeMovement.h"
#include "game/LevelKit/SnakeParts.h"
#include "support/RunnerLevelFixture.h"

namespace {

using runner_test::RunnerLevelFixture;
using namespace content::RunnerLayout;
using ty::SceneObject;
using ty::Vec3;

class RunnerLevelPieces : public RunnerLevelFixture {
  protected:
    // Objects made here have no parent, so the position given is also the world position. The
    // reference stays usable for the whole test because the scene holds the object.
    static SceneObject& At(const char* name, Vec3 p) {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetPosition(p);
        return o;
    }
};

TEST_F(RunnerLevelPieces, ABezierPathRunsThroughItsWaypointsAndIsDrawnSegmentBySegment) {
    BuildLevel();
    SceneObject& holder = SceneObject::Create("Path");
    // Switched off while the components are added and wired, so that switching it on starts them
    // with waypoints, creator and resolution already in place. The rope, button, walker and snake
    // below are set up the same way.
    holder.SetActive(false);
    auto& creator = holder.Add<BezierPathCreator>();
    // Three waypoints make two segments: one from (0,0,0) to (3,0,3) and one from there to
    // (3,3,9).
    const Vec3 points[] = {{0, 0, 0}, {3, 0, 3}, {3, 3, 9}};
    for (Vec3 p : points)
        creator.waypoints.emplace_back(&At("Path point", p).GetTransform());
    auto& drawn = holder.Add<BezierPathRenderer>();
    drawn.creator = &creator;
    // Ten steps along a segment need eleven positions, both ends counted, which puts the middle at
    // index 5.
    drawn.resolution = 10;
    holder.SetActive(true);
    RunFrames(1);
    // These counts are asserted rather than expected, because the loop below indexes by them.
    ASSERT_EQ(creator.path.segments.size(), 2u);
    ASSERT_EQ(drawn.Lines().size(), 2u);
    for (size_t s = 0; s < 2; ++s) {
        const ty::LineRenderer& line = *drawn.Lines()[s];
        ASSERT_EQ(line.PositionCount(), 11);
        // Line s starts at waypoint s and ends at waypoint s + 1, so neighbouring lines meet at
        // (3,0,3) without a gap.
        EXPECT_LT(glm::length(line.Positions().front() - points[s]), 1e-5f);
        EXPECT_LT(glm::length(line.Positions().back() - points[s + 1]), 1e-5f);
        // Control points on the chord: the middle point is the chord's middle.
        EXPECT_LT(glm::length(line.Positions()[5] - (points[s] + points[s + 1]) * 0.5f), 1e-4f);
    }
}

TEST_F(RunnerLevelPieces, ARopeSagsBetweenItsEndsAndFollowsThem) {
    BuildLevel();
    SceneObject& a = At("Rope start", {-2, 3, 5});
    SceneObject& b = At("Rope end", {2, 3, 5});
    SceneObject& ropeObject = SceneObject::Create("Rope");
    ropeObject.SetActive(false);
    auto& rope = ropeObject.Add<SimpleLineRendererRope>();
    rope.start = &a.GetTransform();
    rope.end = &b.GetTransform();
    // In the middle of a cubic the inner points weigh 3/8 each, so lowering both by 1 takes the
    // rope from 3 down to 2.25.
    rope.sag = 1.0f;
    // An odd number, so that one point, index 10, falls exactly halfway.
    rope.points = 21;
    ropeObject.SetActive(true);
    RunFrames(2);
    // The test adds no line renderer of its own; the rope object has one by the time it has run.
    const ty::LineRenderer& line = *ropeObject.Get<ty::LineRenderer>();
    ASSERT_EQ(line.PositionCount(), 21);
    // A cubic with both inner points one lower sags three quarters of that in the middle.
    EXPECT_NEAR(line.Positions()[10].y, 3.0f - 0.75f, 1e-4f);
    // Only the end object is moved. The same line renderer has to show its new place after a
    // single frame.
    b.GetTransform().SetPosition({2, 5, 5});
    RunFrames(1);
    EXPECT_LT(glm::length(line.Positions().back() - Vec3(2, 5, 5)), 1e-5f);
}

TEST_F(RunnerLevelPieces, TheFloorButtonSinksAndColoursForTheRunnerAndComesBack) {
    StartLevel();
    SceneObject& button = SceneObject::Create("Floor button");
    button.SetActive(false);
    button.GetTransform().SetPosition({0, 0.5f, 4});
    auto& box = button.Add<ty::BoxCollider>();
    // Ten wide, so that the runner meets the button wherever it stands across the track; as a
    // trigger it does not block the way.
    box.SetSize({10, 1, 0.5f});
    box.SetTrigger(true);
    auto& look = button.Add<ty::MeshRenderer>(ty::Meshes::Box(), ty::Material::Create("up"));
    auto& effect = button.Add<ty::ParticleEffect>();
    // With this off, the effect can be playing later only because the button was pressed.
    effect.playOnEnable = false;
    auto& press = button.Add<MoveAndColorButton>();
    // The field is a bit mask of layers, not a layer number, hence the shift.
    press.playerLayer = 1u << kRunnerLayer;
    press.mesh = &look;
    press.pressedMaterial = ty::Material::Create("down");
    press.particles = &effect;
    press.moveDistance = 0.3f;
    // Taken before the press swaps the material, to compare with once the button is back up.
    const ty::MaterialRef up = look.SharedMaterial();
    button.SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return press.pressed; }, 3.0));
    EXPECT_EQ(look.SharedMaterial(), press.pressedMaterial);
    // Pressed, it has sunk by moveDistance: 0.5 - 0.3 = 0.2.
    EXPECT_NEAR(button.GetTransform().Position().y, 0.2f, 1e-5f);
    EXPECT_TRUE(effect.IsPlaying());
    // A second entry lets it back up.
    box.SetEnabled(false);
    // The gap is kept short because the runner is still moving down the track: it has to overlap
    // the box when the collider comes back, for that makes the second entry.
    RunFrames(2);
    box.SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return !press.pressed; }, 1.0));
    EXPECT_EQ(look.SharedMaterial(), up);
    EXPECT_NEAR(button.GetTransform().Position().y, 0.5f, 1e-5f);
}

TEST_F(RunnerLevelPieces, SlopeMovementSettlesOnTheGroundBelow) {
    BuildLevel();
    struct Case {
        Vec3 start;
        float ground;  // the top of what is below
    };
    // Over the track and over the finish ground, both with their tops at 0, from different heights.
    for (Case c : {Case{{1, 1.5f, 5}, 0.0f}, Case{{0, 2.0f, 80.0f}, 0.0f}}) {
        SceneObject& walker = SceneObject::Create("Slope walker");
        walker.SetActive(false);
        walker.GetTransform().SetPosition(c.start);
        auto& slope = walker.Add<SlopeMovement>();
        // Layer 6 as a mask. Both stretches of ground have to be on that layer for the walker to
        // find them.
        slope.groundLayer = 1u << 6;
        walker.SetActive(true);
        RunSeconds(2.0);
        // The start's z in the message tells which of the two cases failed.
        EXPECT_NEAR(walker.GetTransform().Position().y, c.ground, 1e-3f) << c.start.z;
    }
}

TEST_F(RunnerLevelPieces, TheListGrowsDownwardByItsSpacing) {
    BuildLevel();
    SceneObject& content = SceneObject::Create("List content");
    SceneObject& item = SceneObject::Create("List item", &content.GetTransform());
    item.GetTransform().SetLocalPosition({0, -20, 0});
    // The item is only the pattern for the copies. It stays hidden, yet each copy has to come out
    // active, as checked below.
    item.SetActive(false);
    auto& list = SceneObject::Create("List").Add<ScrollListController>();
    list.item = &item;
    list.content = &content.GetTransform();
    list.deltaY = 50.0f;
    for (int i = 0; i < 3; ++i) {
        SceneObject* added = list.AddItem();
        ASSERT_NE(added, nullptr);
        EXPECT_TRUE(added->IsActive());
        EXPECT_EQ(added->GetTransform().Parent(), &content.GetTransform());
        // The first copy sits where the pattern does and the others step down from it: -20, -70,
        // -120.
        EXPECT_FLOAT_EQ(added->GetTransform().LocalPosition().y, -20.0f - 50.0f * float(i));
    }
}

TEST_F(RunnerLevelPieces, TheSnakeFollowsItsHeadAndATapMovesTheTailToTheFront) {
    BuildLevel();
    SceneObject& body = SceneObject::Create("Snake");
    body.SetActive(false);
    auto& snake = body.Add<SnakeParts>();
    snake.minDistance = 1.0f;
    std::vector<SceneObject*> parts;
    for (int i = 0; i < 3; ++i) {
        // The parts start in line at z 0, -1 and -2, already minDistance apart, with the head
        // first.
        parts.push_back(&At("Snake part", {0, 0, -float(i)}));
        snake.segments.emplace_back(&parts.back()->GetTransform());
    }
    body.SetActive(true);
    RunFrames(1);
    // The head jumps to 3, and within one frame the others close up behind it at 2 and 1.
    parts[0]->GetTransform().SetPosition({0, 0, 3});
    RunFrames(1);
    EXPECT_NEAR(parts[1]->GetTransform().Position().z, 2.0f, 1e-4f);
    EXPECT_NEAR(parts[2]->GetTransform().Position().z, 1.0f, 1e-4f);
    // The dot product of two unit directions: above 0.99 means the part faces down +z, towards the
    // one ahead, to within about eight degrees.
    EXPECT_GT(glm::dot(parts[1]->GetTransform().Forward(), Vec3(0, 0, 1)), 0.99f);
    Input().PressAt({100, 100});
    RunFrames(1);
    Input().Release();
    EXPECT_EQ(snake.segments.front().Get(), &parts[2]->GetTransform());
    // The tail goes one minDistance ahead of the head, 3 + 1 = 4, and now leads the list.
    EXPECT_NEAR(parts[2]->GetTransform().Position().z, 4.0f, 1e-4f);
    // No frame runs between the event and the checks, so the handler itself has to restore both
    // the order and the starting places.
    GameManager::OnPrepareLevel.Raise();
    EXPECT_EQ(snake.segments.front().Get(), &parts[0]->GetTransform());
    EXPECT_NEAR(parts[0]->GetTransform().Position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(parts[2]->GetTransform().Position().z, -2.0f, 1e-4f);
}

}  // namespace
