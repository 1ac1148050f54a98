/*
 * Forwards each static call to the current engine, so an engine must be running before they are
 * used.
 */
#include "engine/core/App.h"

#include "engine/core/Engine.h"

namespace ty {

void App::SetTargetFps(int fps) {
    Engine::Current().SetTargetFps(fps);
}
int App::TargetFps() {
    return Engine::Current().TargetFps();
}
void App::Quit() {
    Engine::Current().RequestQuit();
}
bool App::QuitRequested() {
    return Engine::Current().QuitRequested();
}
bool App::Paused() {
    return Engine::Current().Paused();
}

}  // namespace ty
