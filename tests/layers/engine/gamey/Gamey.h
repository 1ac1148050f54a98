// An engine module that includes a game header: refused whatever it links.
#pragma once

#include "engine/base/Base.h"
#include "game/Thing.h"
