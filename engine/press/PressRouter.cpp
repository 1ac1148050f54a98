#include "engine/press/PressRouter.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/press/PressArea.h"
#include "engine/render/Camera.h"

namespace ty {

void PressRouter::AfterInput() {
    if (!Input::PointerPressed())
        return;
    Camera* camera = Camera::Main();
    if (!camera)
        return;
    Ray ray = camera->ScreenRay(Input::PointerPosition());
    ray.direction = NormalizedOrZero(ray.direction);
    if (ray.direction == Vec3(0.0f))
        return;
    SceneObject* target = nullptr;
    float nearest = camera->Far();
    RayHit hit;
    if (PhysicsWorld::Current() && Physics::RayCast(ray, hit, nearest, pressableLayers_, true)) {
        target = &hit.collider->GetObject();
        nearest = hit.distance;
    }
    areas_.clear();
    FindAll(areas_);
    for (PressArea* area : areas_) {
        const SceneObject& o = area->GetObject();
        if (!area->IsActiveAndEnabled() || area->IsGoingAway() ||
            !(pressableLayers_ & (1u << (o.Layer() & 31))))
            continue;
        // A collider as near as an area keeps the press: areas only fill in where no collider is.
        if (std::optional<float> distance = area->RayDistance(ray); distance && *distance < nearest) {
            nearest = *distance;
            target = &area->GetObject();
        }
    }
    if (!target)
        return;
    Handle handle = target->GetHandle();
    for (size_t i = 0; i < target->Components().size(); ++i) {
        Component& c = *target->Components()[i];
        if (c.IsActiveAndEnabled() && !c.IsGoingAway())
            c.OnPressed();
        if (!HandleTable::Lookup(handle))
            break;
    }
}

}  // namespace ty
