/*
 * Sets up the layer table of a course: names the layers, switches off the pairs that must not meet
 * and narrows what a press can hit. EnsureLayer serves code that needs one named layer and can
 * live with layer 0.
 */
#include "content/CourseLayers.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/press/PressRouter.h"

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
    // Goes through all 32 layers, unnamed ones and the layer itself included, so that only the
    // exceptions named in the conditions still meet these two.
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != Ragdoll)
            ty::Layers::SetCollide(InverseIgnoreRagdoll, layer, false);
        if (layer != Ragdoll && layer != Coin)
            ty::Layers::SetCollide(Wall, layer, false);
    }
    // The router takes its own mask back when this scene unloads.
    if (ty::PressRouter* router = ty::PressRouter::Find())
        router->SetPressableLayers(kPressableLayers);
}

int EnsureLayer(int index, const char* name, const char* what) {
    // The name is looked up first, so a layer already defined under another index wins over the
    // suggested one.
    const int found = ty::Layers::Index(name);
    if (found >= 0)
        return found;
    // An index in use is never renamed, as objects may already rely on it.
    if (!ty::Layers::Name(index).empty()) {
        ty::Log::Warning(
            "layer table: no layer is named \"{}\" and layer {} is already \"{}\"; {} stay on layer 0 "
            "until the layer table defines \"{}\"",
            name, index, ty::Layers::Name(index), what, name);
        return 0;
    }
    ty::Layers::Define(index, name);
    ty::Log::Info("layer table: defined layer {} \"{}\" for {}", index, name, what);
    return index;
}

}  // namespace content
