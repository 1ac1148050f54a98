/*
 * Puts the bot on a scene object of its own, seeds it before any plan is added, and returns the
 * component so that the caller can go on working with it.
 */
#include "content/Autoplay.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "game/Autoplay/AutoplayBot.h"
#include "game/Autoplay/DoubleIncomePlan.h"
#include "game/Autoplay/HazardPlan.h"
#include "game/Autoplay/MachinePlan.h"
#include "game/Autoplay/NextCoursePlan.h"
#include "game/Autoplay/PanelPlan.h"
#include "game/Autoplay/UpgradePlan.h"

namespace content {

KestroGames::Autoplay::AutoplayBot& StartAutoplay(uint64_t seed) {
    using namespace KestroGames::Autoplay;
    ty::SceneObject& object = ty::SceneObject::Create("Autoplay");
    AutoplayBot& bot = object.Add<AutoplayBot>();
    bot.Seed(seed);
    // Plans, first asked first: panels that stand in the way, then moving on, then spending.
    bot.AddPlan(std::make_shared<PanelPlan>());
    bot.AddPlan(std::make_shared<NextCoursePlan>());
    // From here on the order decides which purchase is asked about first: machines ahead of
    // upgrades, hazards last.
    bot.AddPlan(std::make_shared<MachinePlan>());
    bot.AddPlan(std::make_shared<UpgradePlan>());
    bot.AddPlan(std::make_shared<DoubleIncomePlan>());
    bot.AddPlan(std::make_shared<HazardPlan>());
    return bot;
}

}  // namespace content
