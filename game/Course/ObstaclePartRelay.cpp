/*
 * Forwards a part's contact events to its hazard, which OnWake looks for among the parents if none
 * was set, and drops them while the hazard is gone, inactive or disabled.
 */
#include "game/Course/ObstaclePartRelay.h"

#include "engine/core/SceneObject.h"
#include "game/Course/Obstacle.h"

namespace KestroGames::Tumbleyard {

void ObstaclePartRelay::OnWake() {
    if (!obstacle)
        obstacle = GetObject().FindInParents<Obstacle>();
}

void ObstaclePartRelay::OnContactBegin(const ty::Contact& contact) {
    if (Obstacle* o = obstacle.Get(); o && o->IsActiveAndEnabled())
        o->OnContactBegin(contact);
}

void ObstaclePartRelay::OnContactStay(const ty::Contact& contact) {
    if (Obstacle* o = obstacle.Get(); o && o->IsActiveAndEnabled())
        o->OnContactStay(contact);
}

void ObstaclePartRelay::OnContactEnd(const ty::Contact& contact) {
    if (Obstacle* o = obstacle.Get(); o && o->IsActiveAndEnabled())
        o->OnContactEnd(contact);
}

}  // namespace KestroGames::Tumbleyard
