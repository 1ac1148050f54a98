/*
 * Sets a figure burning and samples its colour after every frame, checking the fade to the burned
 * colour, the hold and the fade back. Two renderers share one skin material, so a burn has to
 * recolour both alike. RunBurn starts the burn and steps frames until it ends, handing the elapsed
 * time to a callback in which a test can inspect the colour or disturb the burn. With the
 * durations set here a burn takes about 0.5 + 0.25 + 0.5 = 1.25 seconds.
 */
#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Course/BurningRagdoll.h"
#include "game/Course/Ragdoll.h"
#include "game/Shop/ShopItemData.h"
#include "game/Shop/SkinCharacter.h"
#include "support/EngineTest.h"

namespace ty::testing {
namespace {

using KestroGames::ShopItemData;
using KestroGames::SkinCharacter;
using KestroGames::Tumbleyard::BurningRagdoll;

const Vec4 kSkin(0.9f, 0.7f, 0.6f, 1.0f);
const Vec4 kBurned(0.1f, 0.05f, 0.0f, 1.0f);
const Vec4 kBlue(0.2f, 0.3f, 1.0f, 1.0f);

class BurningRagdollTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        skin_ = Material::Create("skin", kSkin);
        SceneObject& figure = SceneObject::Create("figure");
        renderer_ = &figure.Add<SkinnedMeshRenderer>(nullptr, skin_);
        other_ =
            &SceneObject::Create("forearm", &figure.GetTransform()).Add<SkinnedMeshRenderer>(nullptr, skin_);
        fire_ = &SceneObject::Create("fire", &figure.GetTransform());
        // The fire starts inactive, so finding it active after Burn shows that the burn switched
        // it on.
        fire_->SetActive(false);
        burn_ = &figure.Add<BurningRagdoll>();
        burn_->particle = fire_;
        burn_->meshRenderer = renderer_;
        burn_->burnedColor = kBurned;
        burn_->burnDuration = 0.5f;
        burn_->burnTime = 0.25f;
        RunFrames(1);
    }
    // Reads whichever material the renderer holds at that moment, so it gives the drawn colour
    // even if the material has been exchanged.
    Vec4 Color() const { return renderer_->SharedMaterial()->GetColor(Material::kBaseColor); }
    static float Gap(const Vec4& a, const Vec4& b) { return glm::length(a - b); }

    // Runs until the burn is over; `during` runs each frame with the time since the burn began.
    float RunBurn(const std::function<void(float)>& during = nullptr) {
        const float began = Time::Now();
        burn_->Burn();
        EXPECT_TRUE(fire_->IsActive());
        // The five-second limit makes a burn that never ends fail the duration checks instead of
        // hanging the test. The callback also runs on the frame in which the burn ends.
        while (burn_->isBurning && Time::Now() - began < 5.0f) {
            RunFrames(1);
            if (during)
                during(Time::Now() - began);
        }
        return Time::Now() - began;
    }

    MaterialRef skin_;
    SkinnedMeshRenderer* renderer_ = nullptr;
    SkinnedMeshRenderer* other_ = nullptr;
    SceneObject* fire_ = nullptr;
    BurningRagdoll* burn_ = nullptr;
};

TEST_F(BurningRagdollTest, FadesToTheBurnedColourHoldsAndFadesBack) {
    float darkest = 1.0f, darkestAt = 0.0f, heldUntil = 0.0f;
    Vec4 previous = kSkin;
    bool darkening = true;
    const float took = RunBurn([&](float t) {
        const Vec4 c = Color();
        const float toBurned = Gap(c, kBurned);
        // The samples pass through three phases: approaching the burned colour, staying on it, and
        // returning to the skin. In the moving phases the gap to the target may never grow from
        // one frame to the next, so a flicker or a jump back fails.
        if (darkening) {
            EXPECT_LE(toBurned, Gap(previous, kBurned) + 1e-5f) << "at " << t;
            if (toBurned < 1e-5f) {
                darkening = false;
                darkestAt = t;
            }
        } else if (toBurned < 1e-5f) {
            heldUntil = t;
        } else {
            EXPECT_LE(Gap(c, kSkin), Gap(previous, kSkin) + 1e-5f) << "at " << t;
        }
        darkest = std::min(darkest, toBurned);
        previous = c;
        EXPECT_EQ(Gap(other_->SharedMaterial()->GetColor(Material::kBaseColor), c), 0.0f)
            << "every part drawn with the figure's skin chars together, at " << t;
    });
    EXPECT_LT(darkest, 1e-5f);
    // Colours are seen only once per frame, so the phase times carry a tolerance counted in
    // frames.
    EXPECT_NEAR(darkestAt, 0.5f, 2.5f * kFrame);
    EXPECT_GE(heldUntil - darkestAt, 0.25f - 1.5f * kFrame);
    EXPECT_NEAR(took, 0.5f + 0.25f + 0.5f, 5.0f * kFrame);
    EXPECT_LT(Gap(Color(), kSkin), 1e-5f);
    EXPECT_FALSE(fire_->IsActive());
    EXPECT_EQ(Gap(other_->SharedMaterial()->GetColor(Material::kBaseColor), kSkin), 0.0f)
        << "and every part comes back";
}

TEST_F(BurningRagdollTest, ASecondBurnIsIgnoredAndASkinChangeSetsTheColourToReturnTo) {
    struct Case {
        const char* name;
        float at;  // seconds into the burn
        bool secondBurn;
        bool skinChange;
        Vec4 endColour;
    };
    // The times fall into the three phases: 0.2 is in the darkening up to 0.5, 0.6 in the hold up
    // to 0.75, and 0.9 in the fade back.
    const Case cases[] = {
        {"a second burn while darkening", 0.2f, true, false, kSkin},
        {"a second burn while holding", 0.6f, true, false, kSkin},
        {"a blue skin while darkening", 0.2f, false, true, kBlue},
        {"a blue skin while fading back", 0.9f, false, true, kBlue},
    };
    // An undisturbed burn gives the reference length; a second burn that restarted or extended the
    // first would exceed it.
    const float single = RunBurn();
    ShopItemData blue;
    blue.itemName = "Blue";
    blue.itemType = KestroGames::ItemType::Color;
    blue.skinColor = Material::Create("blue", kBlue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer_->SetSharedMaterial(skin_);
        bool done = false;
        const float took = RunBurn([&](float t) {
            // The disturbance happens once, on the first frame at or after the chosen time.
            if (done || t < c.at)
                return;
            done = true;
            if (c.secondBurn)
                burn_->Burn();
            // Only the event is raised and no renderer is given the blue material here, so a blue
            // end colour has to come from the burn taking it as its colour to return to.
            if (c.skinChange)
                SkinCharacter::onSkinChange.Raise(blue);
        });
        EXPECT_TRUE(done);
        EXPECT_NEAR(took, single, 1.5f * kFrame);
        EXPECT_LT(Gap(Color(), c.endColour), 1e-5f);
    }
}

TEST_F(BurningRagdollTest, ADisabledLookIgnoresSkinChangesAndTheRagdollPassesBurnsOn) {
    ShopItemData blue;
    blue.skinColor = Material::Create("blue", kBlue);
    burn_->SetEnabled(false);
    SkinCharacter::onSkinChange.Raise(blue);
    EXPECT_NE(burn_->startColor, kBlue);
    burn_->SetEnabled(true);
    SkinCharacter::onSkinChange.Raise(blue);
    EXPECT_EQ(burn_->startColor, kBlue);

    // An item without a material is reported and changes nothing.
    ShopItemData broken;
    broken.itemName = "Broken";
    SkinCharacter::onSkinChange.Raise(broken);
    // The start colour was blue before the broken item, so this also catches a reset to some
    // default.
    EXPECT_EQ(burn_->startColor, kBlue);
    EXPECT_TRUE(log_->Contains("Broken"));

    SceneObject& body = SceneObject::Create("ragdoll");
    auto& ragdoll = body.Add<::Ragdoll>();
    ragdoll.BurningRagdoll = burn_;
    ragdoll.Burn();
    // No frame runs in between: the ragdoll must start the burn within the call itself.
    EXPECT_TRUE(burn_->isBurning);
}

}  // namespace
}  // namespace ty::testing
