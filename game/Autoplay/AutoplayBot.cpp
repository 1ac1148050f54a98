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
        nextThink_ = thinkClock_ + thinkSeconds;
    }
    // While the game stands still (an ad sets the time scale to 0) the bot keeps looking by the real
    // clock: the panel that stopped the game waits for its press.
    thinkClock_ += ty::Time::Scale() > 0.0f ? double(ty::Time::Delta()) : double(ty::Time::RealDelta());
    pointer_.Update(ty::Input::State());
    if (pointer_.Busy() || thinkClock_ < nextThink_)
        return;
    nextThink_ = thinkClock_ + thinkSeconds;
    AutoplayContext context{
        .pointer = pointer_, .random = random_, .gameSeconds = ty::Time::NowPrecise(), .scene = scene};
    for (auto& plan : plans_) {
        if (plan->TryAct(context)) {
            ++plan->actions;
            return;
        }
    }
}

}  // namespace KestroGames::Autoplay
