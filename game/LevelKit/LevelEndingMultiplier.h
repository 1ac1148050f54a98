// LevelEndingMultiplier: one step of the bonus staircase. Its label reads "x" and its multiplier; a player
// body landing on it (coming from above) reports the multiplier to the game manager, and if no higher step
// was reached in the same frame the step wins the level and flashes.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace ty {
class MeshRenderer;
class TextLabel;
}  // namespace ty

class LevelEndingMultiplier : public ty::Component {
  public:
    // The flash: this many material swaps, this far apart (game seconds).
    static constexpr int kFlashes = 20;
    static constexpr float kFlashSeconds = 0.2f;

    ty::Ref<ty::SceneObject> collectible;
    ty::Ref<ty::MeshRenderer> mesh;
    ty::MaterialRef mat;    // the step's own colour, remembered at set-up
    ty::MaterialRef white;  // the flash colour
    int multiplyAmount = 0;
    ty::Ref<ty::TextLabel> labelText;
    // What carries the label, lying on the step and scaled back to its own size; the label's own object
    // when not set.
    ty::Ref<ty::Transform> labelRoot;
    uint32_t playerLayer = 0;  // layer mask
    bool blink = false;

    void SetUp();
    void OnContactBegin(const ty::Contact& contact) override;

  private:
    ty::Routine Blink();
};
