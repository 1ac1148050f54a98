// BurningRagdoll: the burned look of the figure. A burn shows the fire particles, fades the skin's
// "_BaseColor" towards `burnedColor` over `burnDuration`, holds it for `burnTime` and fades back to the
// colour it had (or to a skin colour equipped meanwhile). Started through Ragdoll::Burn by the fire hazards.
//
// Configuration: `particle`, `meshRenderer`, `burnedColor`, `burnDuration`, `burnTime`. While enabled it
// listens to SkinCharacter::onSkinChange. The skin is tinted on the renderer's own material copy, so other
// figures sharing the skin material keep their colour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"

namespace KestroGames {
struct ShopItemData;
}

namespace KestroGames::Tumbleyard {

class BurningRagdoll : public ty::Component {
  public:
    ty::Ref<ty::SceneObject> particle;
    ty::Ref<ty::SkinnedMeshRenderer> meshRenderer;
    ty::Vec4 burnedColor{0.1f, 0.08f, 0.07f, 1.0f};
    float burnDuration = 5.0f;
    float burnTime = 1.0f;
    bool isBurning = false;
    ty::Vec4 startColor{1.0f};

    // Starts a burn unless one is running.
    void Burn();
    // The shop equipped a colour: the burn returns to it.
    void SkinChange(const ShopItemData& item);

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    ty::Routine Burning();
    bool ReadColor(ty::Vec4& color) const;
    void SetColor(const ty::Vec4& color);
    void ShowParticle(bool show);

    ty::RoutineHandle burning_;
};

}  // namespace KestroGames::Tumbleyard
