// FollowBottomPlane: the catcher below the course. While the followed part of the figure is above the
// lowest placed hazard (the course camera's `minYposition`) the plane is hidden and trails `spawnOffset`
// below it; once the figure drops below that height the plane stops, shows its mesh, and a figure part
// (a layer in `layerMask`) landing on it asks the ragdoll for a reset. The ragdoll hides it again after.
//
// The last copy to wake becomes Instance. Configuration: `visibleMesh`, `target`, `ragdoll`,
// `spawnOffset`, `mapDragController`, `layerMask`; the object carries the plane's solid collider.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

class Ragdoll;
class MapDragController;

class FollowBottomPlane : public ty::Component {
  public:
    static inline ty::Ref<FollowBottomPlane> Instance;
    // Where a hidden plane waits when nothing places it.
    static inline const ty::Vec3 kParkedPosition{0.0f, -100.0f, 0.0f};

    ty::Ref<ty::SceneObject> visibleMesh;
    ty::Ref<ty::Transform> target;
    ty::Ref<Ragdoll> ragdoll;
    float spawnOffset = 5.0f;
    bool follow = true;
    ty::Ref<MapDragController> mapDragController;
    uint32_t layerMask = 0;

    // true: show the mesh and stay put; false: hide, park, and follow the target again.
    void Activate(bool value);

    void OnWake() override;
    void OnFrame() override;
    void OnContactBegin(const ty::Contact& contact) override;

  private:
    bool warned_ = false;
};
