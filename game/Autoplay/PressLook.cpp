#include "game/Autoplay/PressLook.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/press/PressArea.h"
#include "engine/press/PressRouter.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/Course/DragObstacleHelper.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleLayers.h"
#include "game/Template/ClickOutsideHandler.h"

namespace KestroGames::Autoplay {

namespace {

// A course holds a few dozen press areas (machines and their menus); more only grows the list once.
constexpr size_t kAreasReserved = 64;

uint32_t PressableLayers() {
    const ty::PressRouter* router = ty::Engine::Current().GetSystem<ty::PressRouter>();
    return router ? router->PressableLayers() : ty::Layers::kAll;
}

Tumbleyard::Obstacle* HazardOf(ty::SceneObject& object) {
    if (auto* hazard = object.Get<Tumbleyard::Obstacle>())
        return hazard;
    if (auto* helper = object.Get<Tumbleyard::DragObstacleHelper>())
        return helper->obstacle.Get();
    return nullptr;
}

}  // namespace

PressLook::PressLook() {
    areas_.reserve(kAreasReserved);
}

PressReach PressLook::Under(ty::Vec2 screen, const ty::Vec3& cameraShift) {
    PressReach reach;
    // The course's menu closer lies under the whole screen: a press that reaches only it closes menus that
    // are open and is otherwise nothing, so it is the background, not a widget in the way.
    if (ty::UiSystem* ui = ty::UiSystem::Find()) {
        const ty::Graphic* top = ui->Raycast(screen);
        if (top && !top->Get<ClickOutsideHandler>()) {
            reach.widget = true;
            return reach;
        }
    }
    const ty::Camera* camera = ty::Camera::Main();
    if (!camera)
        return reach;
    ty::Ray ray = camera->ScreenRay(screen);
    ray.origin += cameraShift;
    ray.direction = ty::NormalizedOrZero(ray.direction);
    if (ray.direction == ty::Vec3(0.0f))
        return reach;
    const uint32_t layers = PressableLayers();
    float nearest = camera->Far();
    ty::RayHit hit;
    ty::SceneObject* target = nullptr;
    if (ty::Physics::RayCast(ray, hit, nearest, layers, true)) {
        target = &hit.collider->GetObject();
        nearest = hit.distance;
    }
    areas_.clear();
    ty::FindAll(areas_);
    for (const ty::PressArea* area : areas_) {
        const ty::SceneObject& o = area->GetObject();
        if (!area->IsActiveAndEnabled() || area->IsGoingAway() ||
            !Tumbleyard::ObstacleLayers::OnLayerOf(o, layers))
            continue;
        if (std::optional<float> distance = area->RayDistance(ray); distance && *distance < nearest) {
            reach.other = true;
            return reach;
        }
    }
    if (!target)
        return reach;
    reach.hazard = HazardOf(*target);
    // The course's ground (ramps, platform, floor) answers no press; anything else on the way might.
    if (!reach.hazard)
        reach.other = target->Layer() != ty::Layers::Index(Tumbleyard::ObstacleLayers::kGround);
    return reach;
}

}  // namespace KestroGames::Autoplay
