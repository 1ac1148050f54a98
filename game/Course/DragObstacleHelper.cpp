/*
 * Forwards presses to one hazard settled on waking; a reference set beforehand wins over the
 * search.
 */
#include "game/Course/DragObstacleHelper.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/Course/Obstacle.h"

namespace KestroGames::Tumbleyard {

void DragObstacleHelper::OnWake() {
    if (obstacle)
        return;
    obstacle = FindInParents<Obstacle>();
    if (!obstacle)
        ty::Log::Warning(
            "DragObstacleHelper on '{}': no Obstacle on it or above it; presses on it do nothing",
            GetObject().Name());
}

void DragObstacleHelper::OnPressed() {
    // Checked again at each press, since the search may have found nothing.
    if (obstacle)
        obstacle->OnPressed();
}

}  // namespace KestroGames::Tumbleyard
