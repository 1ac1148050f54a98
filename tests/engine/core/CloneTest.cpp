#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

class Blade : public Component {
  public:
    float speed = 1.0f;
    int woken = 0;
    void OnWake() override { ++woken; }
};

class Hazard : public Component {
  public:
    float damage = 0.0f;
    std::string label;
    std::vector<int> tuning;
    Ref<Blade> blade;          // inside the hierarchy
    Ref<Transform> pivot;      // inside the hierarchy
    Ref<SceneObject> outside;  // outside it
    std::vector<Ref<Blade>> blades;
    int woken = 0;
    void OnWake() override { ++woken; }
};

class CloneTest : public testing::EngineTest {};

TEST_F(CloneTest, CopiesTheHierarchyAndFieldsAndRePointsRefsIntoTheCopy) {
    SceneObject& world = SceneObject::Create("world");
    SceneObject& tmpl = SceneObject::CreateTemplate("hammer");
    tmpl.SetLayer(3);
    tmpl.SetTag("Obstacle");
    SceneObject& pivotObj = SceneObject::Create("pivot", &tmpl.GetTransform());
    pivotObj.GetTransform().SetLocalPosition({0, 2, 0});
    SceneObject& head = SceneObject::Create("head", &pivotObj.GetTransform());
    head.SetActive(false);
    Blade& blade = head.Add<Blade>();
    blade.speed = 7.5f;
    Hazard& hazard = tmpl.Add<Hazard>();
    hazard.damage = 2.5f;
    hazard.label = "heavy";
    hazard.tuning = {1, 2, 3};
    hazard.blade = &blade;
    hazard.pivot = &pivotObj.GetTransform();
    hazard.outside = &world;
    hazard.blades = {&blade, &blade};
    EXPECT_EQ(hazard.woken, 0) << "a template never wakes";

    SceneObject& copy = Clone(tmpl, Vec3(0, 5, 1), IdentityRotation());
    Hazard* h = copy.Get<Hazard>();
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h, &hazard);
    EXPECT_EQ(h->woken, 1);
    EXPECT_FLOAT_EQ(h->damage, 2.5f);
    EXPECT_EQ(h->label, "heavy");
    EXPECT_EQ(h->tuning, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(copy.Layer(), 3);
    EXPECT_EQ(copy.Tag(), "Obstacle");
    EXPECT_FALSE(copy.IsTemplate());

    Transform* pivotCopy = copy.GetTransform().FindChild("pivot");
    ASSERT_NE(pivotCopy, nullptr);
    Transform* headCopy = pivotCopy->FindChild("head");
    ASSERT_NE(headCopy, nullptr);
    EXPECT_FALSE(headCopy->GetObject().IsActive()) << "the active flags are copied";
    EXPECT_EQ(h->pivot.Get(), pivotCopy);
    EXPECT_EQ(h->blade.Get(), headCopy->GetObject().Get<Blade>());
    EXPECT_FLOAT_EQ(h->blade->speed, 7.5f);
    EXPECT_EQ(h->blade->woken, 0) << "an inactive child does not wake";
    EXPECT_EQ(h->blades[0].Get(), h->blade.Get());
    EXPECT_EQ(h->blades[1].Get(), h->blade.Get());
    EXPECT_EQ(h->outside.Get(), &world) << "a Ref out of the hierarchy keeps its target";
    EXPECT_EQ(hazard.blade.Get(), &blade) << "the original is untouched";
    EXPECT_TRUE(NearlyEqual(pivotCopy->Position(), Vec3(0, 7, 1)));
}

TEST_F(CloneTest, CloneUnderAParentKeepsTheOriginalsPoseAsLocal) {
    SceneObject& parent = SceneObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    SceneObject& tmpl = SceneObject::CreateTemplate("coin");
    tmpl.GetTransform().SetLocalPosition({0, 1, 0});
    SceneObject& copy = Clone(tmpl, &parent.GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_TRUE(NearlyEqual(copy.GetTransform().Position(), Vec3(10, 1, 0)));
}

class RefTest : public testing::EngineTest {};

TEST_F(RefTest, RefStaysValidUntilTheEndOfTheFrameOfItsDestroyAndIsEmptyAfter) {
    SceneObject& o = SceneObject::Create("o");
    Blade& b = o.Add<Blade>();
    Ref<SceneObject> obj = &o;
    Ref<Blade> blade = &b;
    Ref<Transform> t = &o.GetTransform();
    Destroy(o);
    EXPECT_TRUE(obj);
    EXPECT_TRUE(blade);
    EXPECT_TRUE(o.IsDestroyed());
    RunFrames(1);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(blade);
    EXPECT_FALSE(t);
    // A new object in the freed slot is not mistaken for the old one.
    SceneObject& other = SceneObject::Create("other");
    EXPECT_FALSE(obj);
    EXPECT_EQ(Ref<SceneObject>(&other).Get(), &other);
}

TEST_F(RefTest, DestroyingAComponentLeavesItsObject) {
    SceneObject& o = SceneObject::Create("o");
    Ref<Blade> blade = &o.Add<Blade>();
    Destroy(*blade);
    EXPECT_NE(o.Get<Blade>(), nullptr);
    RunFrames(1);
    EXPECT_FALSE(blade);
    EXPECT_EQ(o.Get<Blade>(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>(&o));
}

// Reaching through an empty Ref is a caller's mistake that must not pass as a quiet null dereference.
TEST_F(RefTest, DereferencingAnEmptyRefFailsLoudly) {
    Ref<SceneObject> empty;
    // The reads are volatile so that a release build, which only logs, really reaches through the null.
    EXPECT_DEATH(
        {
            volatile size_t n = empty->Name().size();
            (void)n;
        },
        "empty Ref");
    EXPECT_DEATH(
        {
            volatile size_t n = (*empty).Name().size();
            (void)n;
        },
        "empty Ref");
}

// A component holding something uncopyable writes its own copy constructor and assigns its Refs there;
// assignment must re-point them into the copy just as copy construction does.
class AssignsRefsInItsCopy : public Component {
  public:
    Ref<Transform> pivot;
    Ref<Blade> blade;
    AssignsRefsInItsCopy() = default;
    AssignsRefsInItsCopy(const AssignsRefsInItsCopy& other) : Component(other) {
        pivot = other.pivot;
        blade = other.blade;
    }
};

TEST_F(CloneTest, RefsAssignedInACopyConstructorPointIntoTheCopy) {
    SceneObject& tmpl = SceneObject::CreateTemplate("plate");
    SceneObject& pivotObj = SceneObject::Create("pivot", &tmpl.GetTransform());
    Blade& blade = pivotObj.Add<Blade>();
    auto& holder = tmpl.Add<AssignsRefsInItsCopy>();
    holder.pivot = &pivotObj.GetTransform();
    holder.blade = &blade;

    SceneObject& copy = Clone(tmpl);
    auto* copied = copy.Get<AssignsRefsInItsCopy>();
    ASSERT_NE(copied, nullptr);
    Transform* copiedPivot = copy.GetTransform().Children().at(0);
    EXPECT_EQ(copied->pivot.Get(), copiedPivot);
    EXPECT_EQ(copied->blade.Get(), copiedPivot->GetObject().Get<Blade>());
    EXPECT_EQ(holder.pivot.Get(), &pivotObj.GetTransform()) << "the template keeps its own targets";

    // Outside a clone, assignment is a plain copy.
    Ref<Transform> plain;
    plain = holder.pivot;
    EXPECT_EQ(plain.Get(), &pivotObj.GetTransform());
}

// A hazard points at its blade through the base kind, built from a Ref to the derived kind: the
// conversion must re-point into the copy just as a plain copy does, whether it constructs, assigns or fills
// a list.
class SawBlade : public Blade {};

class HoldsBaseRefs : public Component {
  public:
    Ref<SawBlade> saw;
    Ref<Blade> constructed;
    Ref<Blade> assigned;
    std::vector<Ref<Blade>> listed;
    HoldsBaseRefs() = default;
    HoldsBaseRefs(const HoldsBaseRefs& other) : Component(other), saw(other.saw), constructed(other.saw) {
        assigned = other.saw;
        listed.push_back(other.saw);
        listed.emplace_back(other.saw);
    }
};

TEST_F(CloneTest, RefsConvertedToABaseKindPointIntoTheCopy) {
    SceneObject& world = SceneObject::Create("world");
    SawBlade& outsideSaw = world.Add<SawBlade>();
    SceneObject& tmpl = SceneObject::CreateTemplate("saw");
    SceneObject& arm = SceneObject::Create("arm", &tmpl.GetTransform());
    SawBlade& saw = arm.Add<SawBlade>();
    auto& holder = tmpl.Add<HoldsBaseRefs>();
    holder.saw = &saw;

    SceneObject& copy = Clone(tmpl);
    auto* copied = copy.Get<HoldsBaseRefs>();
    ASSERT_NE(copied, nullptr);
    SawBlade* sawCopy = copy.GetTransform().Children().at(0)->GetObject().Get<SawBlade>();
    ASSERT_NE(sawCopy, nullptr);
    EXPECT_EQ(copied->saw.Get(), sawCopy);
    EXPECT_EQ(copied->constructed.Get(), sawCopy);
    EXPECT_EQ(copied->assigned.Get(), sawCopy);
    ASSERT_EQ(copied->listed.size(), 2u);
    for (const Ref<Blade>& r : copied->listed)
        EXPECT_EQ(r.Get(), sawCopy);

    // A target outside the template keeps its target through the conversion.
    holder.saw = &outsideSaw;
    SceneObject& second = Clone(tmpl);
    auto* kept = second.Get<HoldsBaseRefs>();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->constructed.Get(), &outsideSaw);
    EXPECT_EQ(kept->assigned.Get(), &outsideSaw);

    // Outside a clone the conversion is a plain copy, and an empty Ref converts to an empty one.
    Ref<Blade> plain(holder.saw);
    EXPECT_EQ(plain.Get(), &outsideSaw);
    EXPECT_FALSE(Ref<Blade>(Ref<SawBlade>()));
}

}  // namespace
}  // namespace ty
