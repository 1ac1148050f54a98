// PressRouter: the engine system that turns a press of the primary pointer into OnPressed on the collider
// under it. Add it with engine.AddSystem<PressRouter>() after the PhysicsWorld.
//
// In the AfterInput slot, only in a frame in which the pointer was pressed, it casts the screen ray of the
// main camera through the physics world (triggers included) and past the press areas (PressArea), and
// calls OnPressed on every enabled component of the object of the nearest collider or area it meets; a
// component that destroys the object ends the calls. No press or no camera: nothing is cast; no world:
// only the areas are. It sits above physics and render, so neither needs the other.
//
// Configuration: the pressable layers (all by default). The ray passes through colliders and areas on the
// others, so an invisible wall in front of a scene does not swallow every press on what stands behind it.
// Depends on engine/input, engine/physics and engine/render/Camera.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Layers.h"

namespace ty {

class PressArea;

class PressRouter : public EngineSystem {
  public:
    explicit PressRouter(uint32_t pressableLayers = Layers::kAll) : pressableLayers_(pressableLayers) {}

    uint32_t PressableLayers() const { return pressableLayers_; }
    void SetPressableLayers(uint32_t mask) { pressableLayers_ = mask; }

    void AfterInput() override;

  private:
    uint32_t pressableLayers_;
    std::vector<PressArea*> areas_;  // kept between presses, so a press allocates nothing once it has grown
};

}  // namespace ty
