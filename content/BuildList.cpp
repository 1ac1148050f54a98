#include "content/BuildList.h"

#include "content/ShellScene.h"
#include "content/ShowcaseScene.h"
#include "engine/core/Scenes.h"

namespace content {

void RegisterScenes() {
    // Scenes join the list as the game's parts are built.
    ty::Scenes::Register(kShowcaseSceneName, BuildShowcaseScene);
    ty::Scenes::Register("shell", BuildShellScene);
}

}  // namespace content
