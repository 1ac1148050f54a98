/*
 * Checks how renderers share materials and when they get a copy of their own, along with colour
 * properties, the list of drawable renderers and blend shapes on skinned meshes. Renderers given
 * one MaterialRef see each other's edits until OwnMaterial puts a private copy in the caller's
 * slot. The fixture adds SceneGraphics to the engine, and the listing test reads its renderer
 * list. Warnings are checked through the log.
 */
#include "engine/render/Material.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/SceneGraphics.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

class MaterialTest : public testing::EngineTest {
  protected:
    void AddSystems(Engine& engine) override { engine.AddSystem<SceneGraphics>(); }
};

TEST_F(MaterialTest, SharedMaterialChangesEveryHolderOwnCopyOnlyOne) {
    MaterialRef red = Material::Create("red", {1, 0, 0, 1});
    auto& a = SceneObject::Create("a").Add<MeshRenderer>(Meshes::Box(), red);
    auto& b = SceneObject::Create("b").Add<MeshRenderer>(Meshes::Box(), red);

    a.SharedMaterial()->SetColor(Material::kBaseColor, {0, 1, 0, 1});
    EXPECT_EQ(b.SharedMaterial()->GetColor("_BaseColor"), Vec4(0, 1, 0, 1));

    // From here a's slot holds the copy, so a.SharedMaterial() reads blue below, while b and red
    // stay on the green set through the shared material.
    Material& own = a.OwnMaterial();
    own.SetColor("_BaseColor", {0, 0, 1, 1});
    EXPECT_EQ(&own, &a.OwnMaterial()) << "a second call must return the same copy";
    EXPECT_EQ(a.SharedMaterial()->GetColor("_BaseColor"), Vec4(0, 0, 1, 1));
    EXPECT_EQ(b.SharedMaterial()->GetColor("_BaseColor"), Vec4(0, 1, 0, 1));
    EXPECT_EQ(red->GetColor("_BaseColor"), Vec4(0, 1, 0, 1));

    // Swapping the slot (an error tint) and back makes the renderer copy again instead of editing the tint.
    MaterialRef tint = Material::Create("tint", {1, 0, 1, 1});
    a.SetSharedMaterial(tint);
    // The slot holds tint now, so the earlier copy no longer counts as a's own; without a new copy
    // this write would turn every user of tint grey.
    a.OwnMaterial().SetColor("_BaseColor", {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(tint->BaseColor(), Vec4(1, 0, 1, 1));
}

TEST_F(MaterialTest, CloneSharesMaterialsButMakesItsOwnCopyOnDemand) {
    auto& templ = SceneObject::CreateTemplate("coin");
    templ.Add<MeshRenderer>(Meshes::Cylinder(), Material::Create("gold", {1, 0.8f, 0, 1}));
    auto& x = Clone(templ).Get<MeshRenderer>()->OwnMaterial();
    // This clone never asks for its own material, so it must still point at the template's after x
    // has been painted white.
    auto& yRenderer = *Clone(templ).Get<MeshRenderer>();
    x.SetBaseColor({1, 1, 1, 1});
    EXPECT_EQ(yRenderer.SharedMaterial()->BaseColor(), Vec4(1, 0.8f, 0, 1));
    EXPECT_EQ(yRenderer.SharedMaterial(), templ.Get<MeshRenderer>()->SharedMaterial());
}

TEST_F(MaterialTest, UnknownPropertyWarnsAndReadsBlack) {
    MaterialRef m = Material::Create("plain");
    // A missing property reads as zero in all four channels, alpha included, and logs a warning;
    // setting it afterwards creates it.
    EXPECT_EQ(m->GetColor("_Tint"), Vec4(0.0f));
    EXPECT_TRUE(log_->Contains("material 'plain' has no colour property '_Tint'"));
    m->SetColor("_Tint", {1, 2, 3, 4});
    EXPECT_EQ(m->GetColor("_Tint"), Vec4(1, 2, 3, 4));
}

TEST_F(MaterialTest, FadingBelowFullAlphaDrawsBlended) {
    MaterialRef m = Material::Create("glass");
    EXPECT_FALSE(m->IsBlended());
    // Alpha in the base colour is enough to switch to blending; no separate flag is set.
    m->SetColor("_BaseColor", {1, 1, 1, 0.5f});
    EXPECT_TRUE(m->IsBlended());
}

TEST_F(MaterialTest, RenderersAreListedOnlyWhileActiveAndEnabled) {
    auto& graphics = *SceneGraphics::Find();
    auto& o = SceneObject::Create("o");
    auto& r = o.Add<MeshRenderer>(Meshes::Box(), Material::Create("m"));
    auto& other = SceneObject::Create("other").Add<MeshRenderer>(Meshes::Box(), Material::Create("m"));
    // Compares addresses, since both renderers use a box and a material named "m".
    auto listed = [&](MeshRenderer& x) {
        for (MeshRenderer* m : graphics.Renderers().Items()) {
            if (m == &x)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(listed(r));
    r.SetEnabled(false);
    EXPECT_FALSE(listed(r));
    EXPECT_TRUE(listed(other));
    r.SetEnabled(true);
    // The component is enabled again before its object goes inactive, so each of the two
    // conditions is seen to remove it by itself.
    o.SetActive(false);
    EXPECT_FALSE(listed(r));
    o.SetActive(true);
    EXPECT_TRUE(listed(r));
    Destroy(o);
    RunFrames(1);
    EXPECT_FALSE(listed(r));
    EXPECT_EQ(graphics.Renderers().Size(), 1u);
}

TEST_F(MaterialTest, SkinnedWeightsBlendTheMeshAndBadIndicesWarn) {
    MeshRef coil = Meshes::CoilSpring(0.3f, 0.04f, 0.5f, 5.0f, 0.15f, 1.2f);
    auto& r = SceneObject::Create("spring").Add<SkinnedMeshRenderer>(coil, Material::Create("steel"));
    EXPECT_EQ(r.DrawnMesh().get(), coil.get()) << "no weights: the base mesh itself";
    r.SetBlendShapeWeight(0, 100.0f);
    EXPECT_NEAR(r.DrawnMesh()->ComputeBounds().Size().y, 0.15f, 1e-3f);
    // Read after the squashed mesh was built, so the comparison below sees just the later weight
    // changes.
    uint64_t version = r.DrawnMesh()->version;
    r.SetBlendShapeWeight(0, 0.0f);
    r.SetBlendShapeWeight(1, 50.0f);
    // Weights are percentages of the way to the shape: 0.5 + 50 % of (1.2 - 0.5) = 0.85.
    EXPECT_NEAR(r.DrawnMesh()->ComputeBounds().Size().y, 0.85f, 1e-3f);
    EXPECT_GT(r.DrawnMesh()->version, version) << "a changed weight must re-upload";
    EXPECT_FLOAT_EQ(r.GetBlendShapeWeight(1), 50.0f);
    EXPECT_NEAR(coil->ComputeBounds().Size().y, 0.5f, 1e-3f) << "the shared base mesh stays untouched";

    r.SetBlendShapeWeight(2, 10.0f);
    EXPECT_TRUE(log_->Contains("blend shape 2 does not exist on mesh 'CoilSpring'"));
}

}  // namespace
}  // namespace ty
