// ObstacleEditLook: how a hazard looks and collides while the player places or moves it — the selection
// marker, the layer it sits on, the convex copy of its mesh collider and the error tint — kept apart from
// the hit rules. It works on the hazard's own fields (`selectedSprite`, `colliders`, `childCollider`,
// `meshRenderer`, `_materials`, ...), so a copied hazard carries its look with it; the helper itself is
// made on the spot and holds nothing.
#pragma once

#include "engine/render/Material.h"

namespace KestroGames::Tumbleyard {

class Obstacle;

class ObstacleEditLook {
  public:
    explicit ObstacleEditLook(Obstacle& obstacle) : obstacle_(obstacle) {}

    // Remembers every renderer's materials, which the error tint later restores (when the hazard wakes).
    void TakeMaterials();
    // Edit mode on (picked up) or off (set down): marker, error checking, layers and the convex copy.
    void SetConvex(bool value);
    // Tints every renderer slot with `errorMaterial`, or puts the remembered materials back.
    void ErrorPlacing(bool value, const ty::MaterialRef& errorMaterial);

  private:
    Obstacle& obstacle_;
};

}  // namespace KestroGames::Tumbleyard
