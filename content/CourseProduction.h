// CourseProduction: the course's production machines — the groups of data/production.json, given back what
// the player bought on this course level and set up, on an object of their own under the course root.
#pragma once

#include "engine/core/Transform.h"
#include "game/Economy/ProductionManager.h"
#include "game/SaveLoad/Player.h"

namespace content {

struct CourseProduction {
    KestroGames::ProductionManager* manager = nullptr;
};

CourseProduction BuildCourseProduction(ty::Transform& root, KestroGames::Player& player);

}  // namespace content
