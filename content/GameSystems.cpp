#include "content/GameSystems.h"

#include "content/ServiceSettings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/press/PressRouter.h"
#include "engine/render/SceneGraphics.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace content {

namespace {
template <typename S, typename... Args>
void Ensure(ty::Engine& engine, Args&&... args) {
    if (!engine.GetSystem<S>())
        engine.AddSystem<S>(std::forward<Args>(args)...);
}
}  // namespace

void InstallGameSystems(ty::Engine& engine, const GameSystemsOptions& options) {
    // Physics first: its step delivers contacts before anything else looks at the frame.
    Ensure<ty::PhysicsWorld>(engine);
    // Every layer takes presses until a scene narrows them (the courses do, DefineCourseLayers).
    Ensure<ty::PressRouter>(engine);
    Ensure<ty::SceneGraphics>(engine);
    Ensure<ty::TweenSystem>(engine);
    ty::AudioOptions audio;
    audio.silent = options.silentAudio;
    Ensure<ty::AudioSystem>(engine, audio);
    Ensure<ty::UiSystem>(engine);
    // A press on a widget is the interface's alone: it neither opens a machine nor grabs a hazard behind.
    engine.GetSystem<ty::PressRouter>()->SetInterfaceCheck([](ty::Vec2 point) {
        ty::UiSystem* ui = ty::UiSystem::Find();
        return ui && ui->CoversScreenPoint(point);
    });
    EnsureServices(engine, LoadServiceSettings());
}

}  // namespace content
