#include "game/Autoplay/AutoplayBot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace KestroGames::Autoplay {

AutoplayBot* AutoplayBot::Instance = nullptr;

void AutoplayBot::AddPlan(std::shared_ptr<AutoplayPlan> plan) {
    if (plan)
        plans_.push_back(std::move(plan));
}

void AutoplayBot::OnWake() {
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

void AutoplayBot::OnDestroyed() {
    if (Instance == this)
        Instance = nullptr;
}

void AutoplayBot::OnFrame() {
    const int scene = ty::Scenes::ActiveIndex();
    if (scene != scene_) {
        // What the finger was doing belonged to the old scene's widgets.
        pointer_.Cancel(ty::Input::State());
        for (auto& plan : plans_)
            plan->OnSceneOpened(scene);
        scene_ = scene;
        nextThink_ = ty::Time::NowPrecise() + thinkSeconds;
    }
    pointer_.Update(ty::Input::State());
    const double now = ty::Time::NowPrecise();
    if (pointer_.Busy() || now < nextThink_)
        return;
    nextThink_ = now + thinkSeconds;
    AutoplayContext context{.pointer = pointer_, .random = random_, .gameSeconds = now, .scene = scene};
    for (auto& plan : plans_) {
        if (plan->TryAct(context)) {
            ++plan->actions;
            return;
        }
    }
}

}  // namespace KestroGames::Autoplay
