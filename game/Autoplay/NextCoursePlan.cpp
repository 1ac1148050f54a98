/*
 * Presses at most one button per turn, so a move spans turns: one opens the menu, a later one
 * finds it active and presses its move button.
 */
#include "game/Autoplay/NextCoursePlan.h"

#include "engine/ui/Button.h"
#include "game/Autoplay/ScriptedPointer.h"
#include "game/SaveLoad/Player.h"

namespace KestroGames::Autoplay {

void NextCoursePlan::OnSceneOpened(int /*scene*/) {
    levels_.Forget();
}

bool NextCoursePlan::TryAct(AutoplayContext& context) {
    LevelManager* levels = levels_.Get(context.gameSeconds);
    const Player* wallet = Player::Instance.Get();
    if (!levels || !wallet)
        return false;
    const bool machinesReady = levels->AllUpgrades();
    const bool canPay = wallet->money >= float(levels->price);
    // Ignores canPay, so saving starts while the price is still out of reach; the early return
    // above leaves the flag untouched.
    context.savingForNextCourse = machinesReady;

    if (levels->menu && levels->menu->IsActiveInTree()) {
        if (machinesReady && canPay && PressIfReady(context.pointer, levels->nextLevelButton.Get())) {
            ++moves;
            return true;
        }
        // Also reached when the move button did not take the press.
        return PressIfReady(context.pointer, FindButton(levels->menu->GetTransform(), "Next course close"));
    }
    if (!machinesReady || !canPay || !levels->nextLevelCanvas)
        return false;
    return PressIfReady(context.pointer,
                        FindButton(levels->nextLevelCanvas->GetTransform(), "Next course button"));
}

}  // namespace KestroGames::Autoplay
