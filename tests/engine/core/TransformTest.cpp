#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

class TransformTest : public testing::EngineTest {};

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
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
    child.GetTransform().SetLocalPosition({0, 0, 1});
    Transform& t = child.GetTransform();
    // +z under a 90° turn about y points to +x; the parent's scale doubles the offset.
    EXPECT_TRUE(Near(t.Position(), {3, 2, 3}));
    EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(t.Right(), {0, 0, -1}));
    EXPECT_TRUE(Near(t.Up(), {0, 1, 0}));
    EXPECT_TRUE(Near(t.PointToLocal(t.PointToWorld({0.5f, -1, 2})), {0.5f, -1, 2}));
    EXPECT_TRUE(Near(parent.GetTransform().PointToLocal({3, 2, 3}), {0, 0, 1}));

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

    b.GetTransform().SetParent(&a.GetTransform());
    EXPECT_TRUE(Near(b.GetTransform().Position(), {1, 1, 1}));
    EXPECT_LT(AngleBetween(b.GetTransform().Rotation(), before), 0.01f);
    EXPECT_EQ(a.GetTransform().ChildCount(), 1u);

    b.GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(a.GetTransform().ChildCount(), 0u);
    b.GetTransform().SetLocalPosition({0, 1, 0});
    b.GetTransform().SetParent(&a.GetTransform(), false);
    // (0, 1, 0) under a 45° roll lands at (-0.707, 0.707, 0) from a.
    EXPECT_TRUE(Near(b.GetTransform().Position(), {5 - 0.70711f, 0.70711f, 0}));
}

// A parent loop is the caller's mistake: refused, asserted in debug builds, logged in release ones.
TEST_F(TransformTest, AParentLoopIsRefusedLoudly) {
    SceneObject& a = SceneObject::Create("a");
    SceneObject& b = SceneObject::Create("b", &a.GetTransform());
    SceneObject& c = SceneObject::Create("c", &b.GetTransform());
    for (SceneObject* below : {&a, &b, &c}) {
        SCOPED_TRACE(below->Name());
        EXPECT_DEBUG_DEATH(a.GetTransform().SetParent(&below->GetTransform()), "parent loop");
        EXPECT_EQ(a.GetTransform().Parent(), nullptr);
        EXPECT_EQ(c.GetTransform().Parent(), &b.GetTransform());
    }
#ifdef NDEBUG
    EXPECT_EQ(log_->Count("parent loop"), 3);
#endif
}

TEST_F(TransformTest, RotateAboutLocalAndWorldAxes) {
    Transform& t = SceneObject::Create("t").GetTransform();
    t.SetRotation(AngleAxis(90, {0, 0, 1}));  // local +x now points up
    t.Rotate({1, 0, 0}, 90, Space::Local);    // about its own x (world up): forward turns to world +x
    EXPECT_TRUE(Near(t.Forward(), {1, 0, 0}));
    t.SetRotation(AngleAxis(90, {0, 0, 1}));
    t.Rotate({1, 0, 0}, 90, Space::World);  // about world x: forward turns to world -y
    EXPECT_TRUE(Near(t.Forward(), {0, -1, 0}));

    t.SetEuler({10, 20, 30});
    EXPECT_TRUE(Near(t.Euler(), {10, 20, 30}, 1e-3f));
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
    EXPECT_EQ(leaf.FindInParents<Finder>(), root.Get<Finder>());
    EXPECT_EQ(root.FindInChildren<Other>(), &other);
    mid.SetActive(false);
    EXPECT_EQ(root.FindInChildren<Other>(), nullptr);
    EXPECT_EQ(root.FindInChildren<Other>(true), &other);
    std::vector<Other*> all;
    root.FindAllInChildren<Other>(all, true);
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace
}  // namespace ty
