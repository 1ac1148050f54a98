#include "content/BuildList.h"

#include "content/CourseLoader.h"
#include "content/CourseScene.h"
#include "content/HazardsScene.h"
#include "content/ShellScene.h"
#include "content/ShowcaseScene.h"
#include "content/StartScene.h"
#include "engine/core/Scenes.h"
#include "game/SaveLoad/CourseSaveLink.h"
#include "game/SaveLoad/SaveHelper.h"

namespace content {

void RegisterScenes() {
    // The course scene's loader restores and the triple tap saves through the course's save helper.
    KestroGames::CourseSaveLink::Connect<KestroGames::SaveHelper>();
    // The start scene first (`tumbleyard` opens it), then the course levels, then the development scenes.
    // The course loader counts on this order (content/CourseLoader.h).
    ty::Scenes::Register(kStartSceneName, BuildStartScene);
    for (int course = 0; course < kCourseScenes; ++course)
        ty::Scenes::Register(CourseSceneName(course), [course] { BuildCourseScene(course); });
    ty::Scenes::Register(kShowcaseSceneName, BuildShowcaseScene);
    ty::Scenes::Register("shell", BuildShellScene);
    ty::Scenes::Register(kHazardsSceneName, BuildHazardsScene);
}

}  // namespace content
