#include "content/BuildList.h"

#include "content/CourseScene.h"
#include "content/HazardsScene.h"
#include "content/ShellScene.h"
#include "content/ShowcaseScene.h"
#include "engine/core/Scenes.h"

namespace content {

void RegisterScenes() {
    // Scenes join the list as the game's parts are built.
    // The first course is the game's first scene: `tumbleyard` opens it by default.
    ty::Scenes::Register(kCourseSceneName, BuildCourseScene);
    ty::Scenes::Register(kShowcaseSceneName, BuildShowcaseScene);
    ty::Scenes::Register("shell", BuildShellScene);
    ty::Scenes::Register(kHazardsSceneName, BuildHazardsScene);
}

}  // namespace content
