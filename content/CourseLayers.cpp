#include "content/CourseLayers.h"

#include "engine/core/Layers.h"

namespace content {

void DefineCourseLayers() {
    using namespace CourseLayer;
    ty::Layers::Define(Ground, "Ground");
    ty::Layers::Define(Obstacle, "Obstacle");
    ty::Layers::Define(Ragdoll, "Ragdoll");
    ty::Layers::Define(IgnoreRagdoll, "IgnoreRagdoll");
    ty::Layers::Define(InverseIgnoreRagdoll, "InverseIgnoreRagdoll");
    ty::Layers::Define(Coin, "Coin");
    ty::Layers::Define(Wall, "Wall");

    ty::Layers::SetCollide(Coin, Coin, false);
    ty::Layers::SetCollide(Coin, Ragdoll, false);
    ty::Layers::SetCollide(IgnoreRagdoll, Ragdoll, false);
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != Ragdoll)
            ty::Layers::SetCollide(InverseIgnoreRagdoll, layer, false);
        if (layer != Ragdoll && layer != Coin)
            ty::Layers::SetCollide(Wall, layer, false);
    }
}

}  // namespace content
