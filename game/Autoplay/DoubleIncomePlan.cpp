#include "game/Autoplay/DoubleIncomePlan.h"

#include "engine/ui/Button.h"

namespace KestroGames::Autoplay {

void DoubleIncomePlan::OnSceneOpened(int /*scene*/) {
    offer_.Forget();
    nextPress_ = -1.0;
}

bool DoubleIncomePlan::TryAct(AutoplayContext& context) {
    DoubleIncomeManager* offer = offer_.Get(context.gameSeconds);
    // While the bonus runs the button cannot be pressed, which is all the plan needs to know.
    if (!offer || context.gameSeconds < nextPress_ || !PressIfReady(context.pointer, offer->button.Get()))
        return false;
    nextPress_ = context.gameSeconds + retrySeconds;
    return true;
}

}  // namespace KestroGames::Autoplay
