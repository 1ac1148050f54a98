#include "game/Autoplay/PressLook.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/press/PressArea.h"
#include "engine/press/PressRouter.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/Course/DragObstacleHelper.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleLayers.h"

namespace KestroGames::Autoplay {

namespace {

Tumbleyard::Obstacle* HazardOf(ty::SceneObject& object) {
    if (auto* hazard = object.Get<Tumbleyard::Obstacle>())
        return hazard;
    if (auto* helper = object.Get<Tumbleyard::DragObstacleHelper>())
        return helper->obstacle.Get();
    return nullptr;
}

}  // namespace

PressReach PressLook::Under(ty::Vec2 screen, const ty::Vec3& cameraShift) {
    PressReach reach;
    // As the press router sees it: a widget keeps the press from the world; the course's menu closer under
    // the whole screen is the background, not a widget in the way.
    const ty::PressRouter* router = ty::PressRouter::Find();
    if (ty::UiSystem* ui = ty::UiSystem::Find(); ui && ui->CoversScreenPoint(screen)) {
        reach.widget = true;
        return reach;
    }
    const ty::Camera* camera = ty::Camera::Main();
    if (!camera)
        return reach;
    ty::Ray ray = camera->ScreenRay(screen);
    ray.origin += cameraShift;
    ray.direction = ty::NormalizedOrZero(ray.direction);
    if (ray.direction == ty::Vec3(0.0f))
        return reach;
    const uint32_t layers = router ? router->PressableLayers() : ty::Layers::kAll;
    float nearest = camera->Far();
    ty::RayHit hit;
    ty::SceneObject* target = nullptr;
    if (ty::Physics::RayCast(ray, hit, nearest, layers, true)) {
        target = &hit.collider->GetObject();
        nearest = hit.distance;
    }
    static const std::vector<ty::PressArea*> kNoAreas;
    for (const ty::PressArea* area : router ? router->Areas() : kNoAreas) {
        const ty::SceneObject& o = area->GetObject();
        if (area->IsGoingAway() || !Tumbleyard::ObstacleLayers::OnLayerOf(o, layers))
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
