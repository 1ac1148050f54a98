/*
 * Builds small hierarchies of scene objects and checks what their transforms report after moves,
 * turns, re-parenting and refused parent loops, then searches a hierarchy for components. Most
 * checks compare world values with hand-worked ones through Near, which allows a small distance.
 * The parameterized test is stricter: it reads the matrices once so they are kept, makes a change
 * through Chain, and compares the next reads bit for bit with WalkedLocalToWorld.
 */
#include "engine/core/Transform.h"

#include <ostream>
#include <string>

#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

class TransformTest : public testing::EngineTest {};

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    // The tolerance bounds the length of the difference, not each axis on its own. A NaN in either
    // vector makes the comparison false, so it ends as a failure.
    if (glm::length(a - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

TEST_F(TransformTest, WorldPoseFollowsTheParentChainAndPointsConvertBothWays) {
    SceneObject& parent = SceneObject::Create("parent");
    parent.GetTransform().SetPosition({1, 2, 3});
    parent.GetTransform().SetRotation(AngleAxis(90, {0, 1, 0}));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& child = SceneObject::Create("child", &parent.GetTransform());
    // Worked through: (0, 0, 1) doubled is (0, 0, 2), turned is (2, 0, 0), and added to the
    // parent's (1, 2, 3) gives (3, 2, 3).
    child.GetTransform().SetLocalPosition({0, 0, 1});
    Transform& t = child.GetTransform();
    // +z under a 90° turn about y points to +x; the parent's scale doubles the offset.
    EXPECT_TRUE(Near(t.Position(), {3, 2, 3}));
    EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
    // The directions stay of length one although the parent's scale is 2.
    EXPECT_TRUE(Near(t.Right(), {0, 0, -1}));
    EXPECT_TRUE(Near(t.Up(), {0, 1, 0}));
    // A round trip alone would also pass if both conversions were wrong in matching ways, so the
    // next check pins one of them to known numbers.
    EXPECT_TRUE(Near(t.PointToLocal(t.PointToWorld({0.5f, -1, 2})), {0.5f, -1, 2}));
    // Backwards: (3, 2, 3) less (1, 2, 3) is (2, 0, 0), turned back is (0, 0, 2), and halved is
    // (0, 0, 1).
    EXPECT_TRUE(Near(parent.GetTransform().PointToLocal({3, 2, 3}), {0, 0, 1}));

    // The position is given in world space, so under this parent the local one has to become (1.5,
    // -1, -0.5).
    t.SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(t.Position(), {0, 0, 0}));
}

TEST_F(TransformTest, ReParentingKeepsTheWorldPoseUnlessToldOtherwise) {
    SceneObject& a = SceneObject::Create("a");
    a.GetTransform().SetPosition({5, 0, 0});
    a.GetTransform().SetRotation(AngleAxis(45, {0, 0, 1}));
    SceneObject& b = SceneObject::Create("b");
    b.GetTransform().SetPosition({1, 1, 1});
    b.GetTransform().SetRotation(AngleAxis(30, {1, 0, 0}));
    Quat before = b.GetTransform().Rotation();

    // Without a second argument the world pose is kept, so b's local pose has to change to make up
    // for a's offset and 45° turn.
    b.GetTransform().SetParent(&a.GetTransform());
    EXPECT_TRUE(Near(b.GetTransform().Position(), {1, 1, 1}));
    // The rotations are compared by angle because a quaternion and its negative are the same turn.
    EXPECT_LT(AngleBetween(b.GetTransform().Rotation(), before), 0.01f);
    EXPECT_EQ(a.GetTransform().ChildCount(), 1u);

    // With false the local values are kept instead and the world pose may jump. The local position
    // is set afresh below, so the last check does not depend on what was left over.
    b.GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(a.GetTransform().ChildCount(), 0u);
    b.GetTransform().SetLocalPosition({0, 1, 0});
    b.GetTransform().SetParent(&a.GetTransform(), false);
    // (0, 1, 0) under a 45° roll lands at (-0.707, 0.707, 0) from a.
    EXPECT_TRUE(Near(b.GetTransform().Position(), {5 - 0.70711f, 0.70711f, 0}));
}

// A chain of three under a fourth object that can take the leaf; each case changes one thing after the
// world matrices have been asked for (and kept), then asks again.
struct Chain {
    Transform& top;
    Transform& middle;
    Transform& leaf;
    Transform& elsewhere;
};

struct ChainChange {
    const char* name;
    // A plain function pointer: the lambdas below convert to it only as long as they capture
    // nothing.
    void (*change)(Chain&);
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ChainChange;
// without it a failing case would be printed as raw bytes.
void PrintTo(const ChainChange& c, std::ostream* os) {
    *os << c.name;
}

// The matrix a walk up the chain makes, in the order the transform makes it.
Mat4 WalkedLocalToWorld(const Transform& t) {
    Mat4 m = t.LocalMatrix();
    // Each parent multiplies from the left, giving top * (middle * leaf). Float products grouped
    // another way can differ in the last bits, which the exact comparisons would report.
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        m = p->LocalMatrix() * m;
    return m;
}

class KeptMatrixTest : public TransformTest, public ::testing::WithParamInterface<ChainChange> {};

// The kept matrices must follow a change anywhere up the chain, and be exactly what a fresh walk makes:
// physics reads these poses, and a run's hash compares them to the last bit.
TEST_P(KeptMatrixTest, FollowEveryChangeUpTheChainToTheLastBit) {
    Transform& top = SceneObject::Create("top").GetTransform();
    Transform& middle = SceneObject::Create("middle", &top).GetTransform();
    Transform& leaf = SceneObject::Create("leaf", &middle).GetTransform();
    Transform& elsewhere = SceneObject::Create("elsewhere").GetTransform();
    top.SetPositionAndRotation({1, 2, 3}, AngleAxis(30, {0, 1, 0}));
    middle.SetLocalPosition({0.5f, 0, -2});
    middle.SetLocalRotation(AngleAxis(70, {1, 0, 0}));
    // A different scale on each axis lets a swapped axis or a wrong multiply order show in the
    // result.
    middle.SetLocalScale({1, 2, 0.5f});
    leaf.SetLocalPosition({0.25f, 1, 0});
    elsewhere.SetPositionAndRotation({-4, 0, 1}, AngleAxis(-45, {0, 0, 1}));
    const Vec3 probe(0.3f, -0.7f, 1.1f);
    // These reads fill the kept matrices before the change. Without them the later reads would be
    // the first ones, and a stale matrix could not be caught.
    for (Transform* t : {&top, &middle, &leaf, &elsewhere}) {
        (void)t->Position();
        (void)t->PointToLocal(probe);
    }
    Chain chain{top, middle, leaf, elsewhere};
    GetParam().change(chain);
    // The fourth object is not compared itself; its matrix shows through whatever was moved under
    // it.
    for (Transform* t : {&top, &middle, &leaf}) {
        SCOPED_TRACE(t->GetObject().Name());
        // Rebuilt from the local matrices after the change, so it serves as the expected value for
        // every check below.
        const Mat4 walked = WalkedLocalToWorld(*t);
        EXPECT_EQ(t->LocalToWorld(), walked);
        EXPECT_EQ(t->PointToWorld(probe), Vec3(walked * Vec4(probe, 1.0f)));
        EXPECT_EQ(t->WorldToLocal(), glm::inverse(walked));
        // Position is held to its own formula: the parent's walked matrix applied to the local
        // position, or the local position untouched for a root.
        EXPECT_EQ(t->Position(), t->Parent()
                                     ? Vec3(WalkedLocalToWorld(*t->Parent()) * Vec4(t->LocalPosition(), 1.0f))
                                     : t->LocalPosition());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptMatrixTest,
    ::testing::Values(ChainChange{"TopMoves",
                                  [](Chain& c) {
                                      c.top.SetPosition({-2, 5, 0});
                                  }},
                      ChainChange{"TopTurns",
                                  [](Chain& c) {
                                      c.top.Rotate({0, 0, 1}, 25, Space::World);
                                  }},
                      ChainChange{"MiddleScales",
                                  [](Chain& c) {
                                      // This reaches the leaf too: its offset (0.25, 1, 0) was
                                      // scaled to (0.25, 2, 0) and now becomes (0.75, 1, 0).
                                      c.middle.SetLocalScale({3, 1, 1});
                                  }},
                      ChainChange{"LeafMoves",
                                  [](Chain& c) {
                                      c.leaf.SetLocalPosition({0, 0, 4});
                                  }},
                      ChainChange{"LeafTakenElsewhere",
                                  [](Chain& c) { c.leaf.SetParent(&c.elsewhere, false); }},
                      ChainChange{"MiddleLeavesTheTop", [](Chain& c) { c.middle.SetParent(nullptr, false); }},
                      ChainChange{"ElsewhereMovesAndTakesTheTop",
                                  [](Chain& c) {
                                      // Moving first means the new parent's matrix, already asked
                                      // for once, is out of date when the whole chain goes under
                                      // it.
                                      c.elsewhere.SetPosition({7, 7, 7});
                                      c.top.SetParent(&c.elsewhere, false);
                                  }},
                      ChainChange{"NothingChanges", [](Chain&) {}}),
    [](const auto& param) { return std::string(param.param.name); });

// A parent loop is the caller's mistake: refused, asserted in debug builds, logged in release ones.
TEST_F(TransformTest, AParentLoopIsRefusedLoudly) {
    SceneObject& a = SceneObject::Create("a");
    SceneObject& b = SceneObject::Create("b", &a.GetTransform());
    SceneObject& c = SceneObject::Create("c", &b.GetTransform());
    // Covers the object itself, its child and its grandchild, so a check of the direct parent
    // alone would not pass.
    for (SceneObject* below : {&a, &b, &c}) {
        SCOPED_TRACE(below->Name());
        // In a debug build the call runs in a child process that must die with this message. With
        // NDEBUG it runs right here, and the checks after it show that the refusal left the
        // hierarchy as it was.
        EXPECT_DEBUG_DEATH(a.GetTransform().SetParent(&below->GetTransform()), "parent loop");
        EXPECT_EQ(a.GetTransform().Parent(), nullptr);
        EXPECT_EQ(c.GetTransform().Parent(), &b.GetTransform());
    }
#ifdef NDEBUG
    // One line for each of the three refused calls; in debug builds they happen in the processes
    // that die, so this log would not see them.
    EXPECT_EQ(log_->Count("parent loop"), 3);
#endif
}

TEST_F(TransformTest, RotateAboutLocalAndWorldAxes) {
    Transform& t = SceneObject::Create("t").GetTransform();
    t.SetRotation(AngleAxis(90, {0, 0, 1}));  // local +x now points up
    t.Rotate({1, 0, 0}, 90, Space::Local);    // about its own x (world up): forward turns to world +x
    EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
    // Starts again from the same pose, so the two turns differ only in the space of their axis.
    t.SetRotation(AngleAxis(90, {0, 0, 1}));
    t.Rotate({1, 0, 0}, 90, Space::World);  // about world x: forward turns to world -y
    EXPECT_TRUE(Near(t.Forward(), {0, -1, 0}));

    t.SetEuler({10, 20, 30});
    EXPECT_TRUE(Near(t.Euler(), {10, 20, 30}, 1e-3f));
    // LookAt takes a point in the world, not a direction, hence the offset from the transform's
    // own position.
    t.LookAt(t.Position() + Vec3(0, 0, -5));
    EXPECT_TRUE(Near(t.Forward(), {0, 0, -1}));
}

class Finder : public Component {};
class Other : public Component {};

TEST_F(TransformTest, FindingComponentsOnParentsChildrenAndByTag) {
    SceneObject& root = SceneObject::Create("root");
    root.Add<Finder>();
    SceneObject& mid = SceneObject::Create("mid", &root.GetTransform());
    SceneObject& leaf = SceneObject::Create("leaf", &mid.GetTransform());
    Other& other = leaf.Add<Other>();
    // The search has to pass over mid, which has no Finder, to reach the root.
    EXPECT_EQ(leaf.FindInParents<Finder>(), root.Get<Finder>());
    EXPECT_EQ(root.FindInChildren<Other>(), &other);
    // Only mid is switched off, yet the component on the leaf below it must vanish from the
    // default search; passing true brings it back.
    mid.SetActive(false);
    EXPECT_EQ(root.FindInChildren<Other>(), nullptr);
    EXPECT_EQ(root.FindInChildren<Other>(true), &other);
    std::vector<Other*> all;
    root.FindAllInChildren<Other>(all, true);
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace
}  // namespace ty
