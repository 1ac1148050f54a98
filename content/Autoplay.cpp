#include "content/Autoplay.h"

#include "engine/core/SceneObject.h"
#include "game/Autoplay/AutoplayBot.h"

namespace content {

KestroGames::Autoplay::AutoplayBot& StartAutoplay(uint64_t seed) {
    using namespace KestroGames::Autoplay;
    ty::SceneObject& object = ty::SceneObject::Create("Autoplay");
    AutoplayBot& bot = object.Add<AutoplayBot>();
    bot.Seed(seed);
    // Plans, first asked first: panels that stand in the way, then moving on, then spending.
    return bot;
}

}  // namespace content
