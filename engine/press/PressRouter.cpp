/*
 * Turns a pointer press into OnPressed calls on one scene object. The press must first get past
 * the interface check and find a main camera; then the physics ray cast and the list of
 * switched-on areas compete for the nearest hit. Areas add and remove themselves through Join and
 * Leave.
 */
#include "engine/press/PressRouter.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/press/PressArea.h"
#include "engine/render/Camera.h"

namespace ty {

namespace {
// A course holds a few dozen areas (machines and their menus); more only grows the list once.
constexpr size_t kAreasReserved = 64;
}  // namespace

PressRouter::PressRouter(uint32_t pressableLayers)
    : defaultLayers_(pressableLayers), pressableLayers_(pressableLayers) {
    areas_.reserve(kAreasReserved);
}

PressRouter* PressRouter::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<PressRouter>() : nullptr;
}

bool PressRouter::InterfaceCovers(Vec2 screenPoint) const {
    return interfaceCovers_ && interfaceCovers_(screenPoint);
}

void PressRouter::Join(PressArea& area) {
    // Joining twice keeps one entry and the first place in the list.
    if (std::find(areas_.begin(), areas_.end(), &area) == areas_.end())
        areas_.push_back(&area);
}

void PressRouter::Leave(PressArea& area) {
    std::erase(areas_, &area);
}

void PressRouter::SceneUnloading() {
    pressableLayers_ = defaultLayers_;
}

void PressRouter::AfterInput() {
    if (!Input::PointerPressed())
        return;
    const Vec2 pointer = Input::PointerPosition();
    if (InterfaceCovers(pointer))
        return;
    Camera* camera = Camera::Main();
    if (!camera)
        return;
    Ray ray = camera->ScreenRay(pointer);
    ray.direction = NormalizedOrZero(ray.direction);
    if (ray.direction == Vec3(0.0f))
        return;
    SceneObject* target = nullptr;
    // The limit only shrinks: the camera's far distance bounds the cast, and a collider hit then
    // bounds the areas. With a collider at 5, an area at 4 takes the press and one at 5 does not.
    float nearest = camera->Far();
    RayHit hit;
    if (PhysicsWorld::Current() && Physics::RayCast(ray, hit, nearest, pressableLayers_, true)) {
        target = &hit.collider->GetObject();
        nearest = hit.distance;
    }
    for (PressArea* area : areas_) {
        const SceneObject& o = area->GetObject();
        // Masking with 31 keeps the shift within the 32 bits of the layer mask.
        if (area->IsGoingAway() || !(pressableLayers_ & (1u << (o.Layer() & 31))))
            continue;
        // A collider as near as an area keeps the press: areas only fill in where no collider is.
        if (std::optional<float> distance = area->RayDistance(ray); distance && *distance < nearest) {
            nearest = *distance;
            target = &area->GetObject();
        }
    }
    if (!target)
        return;
    // Taken before the calls, because OnPressed may destroy the object and leave the pointer
    // dangling.
    Handle handle = target->GetHandle();
    // Indexing and reading the size afresh each pass allows OnPressed to change the component
    // list.
    for (size_t i = 0; i < target->Components().size(); ++i) {
        Component& c = *target->Components()[i];
        if (c.IsActiveAndEnabled() && !c.IsGoingAway())
            c.OnPressed();
        if (!HandleTable::Lookup(handle))
            break;
    }
}

}  // namespace ty
