// CourseProduction: the course's production machines — the groups of course `course` in
// data/production.json, given back what the player bought on this course level and set up, on an object of
// their own under the course root, with the machines, their menus and their payments standing in the
// course (CourseMachines).
#pragma once

#include "content/CourseMachines.h"
#include "engine/core/Transform.h"
#include "game/Economy/ProductionManager.h"
#include "game/SaveLoad/Player.h"

namespace content {

struct CourseProduction {
    KestroGames::ProductionManager* manager = nullptr;
    CourseMachines machines;
};

// `course` is the course scene's place among the courses (0 for the first).
CourseProduction BuildCourseProduction(ty::Transform& root, KestroGames::Player& player, int course);

}  // namespace content
