/*
 * Hands out the current engine's generator, looked up afresh on each call.
 */
#include "engine/core/GameRandom.h"

#include "engine/core/Engine.h"

namespace ty {

Random& GameRandom() {
    return Engine::Current().GetRandom();
}

}  // namespace ty
