// PressRouter: the engine system that turns a press of the primary pointer into OnPressed on the collider
// under it. Add it with engine.AddSystem<PressRouter>() after the PhysicsWorld and before any press area
// is switched on.
//
// In the AfterInput slot, only in a frame in which the pointer was pressed, it casts the screen ray of the
// main camera through the physics world (triggers included) and past the press areas (PressArea), and
// calls OnPressed on every enabled component of the object of the nearest collider or area it meets; a
// component that destroys the object ends the calls. No press or no camera: nothing is cast; no world:
// only the areas are. A press on the interface is the interface's alone: when the interface check (set by
// whoever joins the router to the interface, which it does not know) says the point is covered, nothing is
// cast. It sits above physics and render, so neither needs the other.
//
// Press areas join the router's list when they are switched on and leave it when they are switched off,
// so a press looks only at the areas that can take it instead of walking every object.
//
// Configuration: the pressable layers (all by default). The ray passes through colliders and areas on the
// others, so an invisible wall in front of a scene does not swallow every press on what stands behind it.
// A scene that narrows them owns the narrowing: when a scene unloads the mask goes back to the one the
// router was made with. Depends on engine/input, engine/physics and engine/render/Camera.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Layers.h"
#include "engine/math/Math.h"

namespace ty {

class PressArea;

class PressRouter : public EngineSystem {
  public:
    // Whether the interface covers a screen point (a widget lies there), so a press there is its alone.
    using InterfaceCheck = std::function<bool(Vec2 screenPoint)>;

    explicit PressRouter(uint32_t pressableLayers = Layers::kAll);

    // The running engine's router, or nullptr when it has none.
    static PressRouter* Find();

    uint32_t PressableLayers() const { return pressableLayers_; }
    // Until the running scene unloads; then the mask the router was made with is back.
    void SetPressableLayers(uint32_t mask) { pressableLayers_ = mask; }

    void SetInterfaceCheck(InterfaceCheck check) { interfaceCovers_ = std::move(check); }
    // Whether a press at this screen point is the interface's (false without an interface check).
    bool InterfaceCovers(Vec2 screenPoint) const;

    // The press areas that are switched on, in the order they were switched on.
    const std::vector<PressArea*>& Areas() const { return areas_; }
    void Join(PressArea& area);
    void Leave(PressArea& area);

    void AfterInput() override;
    void SceneUnloading() override;

  private:
    uint32_t defaultLayers_;
    uint32_t pressableLayers_;
    InterfaceCheck interfaceCovers_;
    std::vector<PressArea*> areas_;
};

}  // namespace ty
