/*
 * Adds the save component under the given parent and hands it the player and the box that saved
 * positions are held against.
 */
#include "content/CourseSceneSave.h"

#include "content/RunLimits.h"
#include "engine/core/SceneObject.h"
#include "game/SaveLoad/Player.h"
#include "game/SaveLoad/SaveHelper.h"

namespace content {

KestroGames::SaveHelper& BuildCourseSave(ty::Transform& parent, KestroGames::Player& player,
                                         const RunLimits& limits) {
    auto& saves = ty::SceneObject::Create("Save helper", &parent).Add<KestroGames::SaveHelper>();
    saves.player = &player;
    // Limits of -50 to 50 on one axis become -150 to 150.
    saves.courseBounds.min = limits.boundsMin - ty::Vec3(kSavedHazardMargin);
    saves.courseBounds.max = limits.boundsMax + ty::Vec3(kSavedHazardMargin);
    return saves;
}

}  // namespace content
