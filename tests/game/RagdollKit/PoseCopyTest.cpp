#include "game/RagdollKit/PoseCopy.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

namespace {

using ty::Quat;
using ty::SceneObject;
using ty::Vec3;

class PoseCopyTest : public ty::testing::EngineTest {
  protected:
    // A root with `children` children, the first of which has one child of its own; each turned differently.
    static std::vector<SceneObject*> Figure(const char* name, int children, float turn) {
        std::vector<SceneObject*> all{&SceneObject::Create(name)};
        for (int i = 0; i < children; ++i) {
            all.push_back(&SceneObject::Create("limb", &all[0]->GetTransform()));
            if (i == 0)
                all.push_back(&SceneObject::Create("hand", &all.back()->GetTransform()));
        }
        for (size_t i = 0; i < all.size(); ++i)
            all[i]->GetTransform().SetLocalRotation(ty::AngleAxis(turn * float(i + 1), Vec3(0, 1, 0)));
        return all;
    }
};

TEST_F(PoseCopyTest, TheCopyTakesTheSourcesWorldRotationsInOrder) {
    struct Case {
        int sourceChildren, copyChildren;
        bool hideFirstLimb;  // the source's first limb (and its hand) left out of the walk
        bool warns;
    };
    const Case table[] = {
        {2, 2, false, false},  // matching figures
        {2, 3, false, true},   // the copy has one more limb: posed as far as both go
        {3, 1, true, false},   // a hidden limb leaves the source with as many objects as the copy has
    };
    for (const Case& c : table) {
        log_->Clear();
        std::vector<SceneObject*> source = Figure("source", c.sourceChildren, 20.0f);
        std::vector<SceneObject*> copy = Figure("copy", c.copyChildren, 0.0f);
        if (c.hideFirstLimb)
            source[1]->SetActive(false);
        std::vector<Quat> expected;
        for (SceneObject* o : source) {
            if (o->IsActiveInTree())
                expected.push_back(o->GetTransform().Rotation());
        }
        PoseCopy pose;
        pose.Copy(source[0]->GetTransform(), copy[0]->GetTransform());
        for (size_t i = 0; i < copy.size() && i < expected.size(); ++i)
            EXPECT_LT(ty::AngleBetween(copy[i]->GetTransform().Rotation(), expected[i]), 0.01f)
                << "case " << (&c - table) << ", object " << i;
        EXPECT_EQ(log_->Contains("posed as far as both go"), c.warns) << "case " << (&c - table);
        ty::Destroy(*source[0]);
        ty::Destroy(*copy[0]);
        RunFrames(1);
    }
}

}  // namespace
