#include "engine/press/PressRouter.h"

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace ty {

void PressRouter::AfterInput() {
    if (!Input::PointerPressed() || !PhysicsWorld::Current())
        return;
    Camera* camera = Camera::Main();
    if (!camera)
        return;
    Ray ray = camera->ScreenRay(Input::PointerPosition());
    RayHit hit;
    if (!Physics::RayCast(ray, hit, camera->Far(), pressableLayers, true))
        return;
    SceneObject& target = hit.collider->GetObject();
    Handle handle = target.GetHandle();
    for (size_t i = 0; i < target.Components().size(); ++i) {
        Component& c = *target.Components()[i];
        if (c.IsActiveAndEnabled() && !c.IsGoingAway())
            c.OnPressed();
        if (!HandleTable::Lookup(handle))
            break;
    }
}

}  // namespace ty
