// PressRouter: the engine system that turns a press of the primary pointer into OnPressed on the collider
// under it. Add it with engine.AddSystem<PressRouter>() after the PhysicsWorld.
//
// In the AfterInput slot, only in a frame in which the pointer was pressed, it casts the screen ray of the
// main camera through the physics world (triggers included, only colliders on `pressableLayers`, so an
// invisible wall in front of the scene does not swallow every press) and calls OnPressed on every enabled
// component of the nearest hit collider's object; a component that destroys the object ends the calls. No
// press, no camera or no world: nothing is cast. It sits above physics and render, so neither needs the
// other. Depends on engine/input, engine/physics and engine/render/Camera.
#pragma once

#include <cstdint>

#include "engine/core/EngineSystem.h"
#include "engine/core/Layers.h"

namespace ty {

class PressRouter : public EngineSystem {
  public:
    // The layers whose colliders a press can reach; the others let the ray through.
    uint32_t pressableLayers = Layers::kAll;

    void AfterInput() override;
};

}  // namespace ty
