// GameRandom: the running engine's one seeded random source, for code that needs random numbers and
// nothing else of the engine (utilities, game rules), so it need not include engine/core/Engine.h.
#pragma once

#include "engine/core/Random.h"

namespace ty {

Random& GameRandom();

}  // namespace ty
