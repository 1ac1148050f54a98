// CrushMachine: a machine whose arrows draw the figure in between its rollers and out below. It steers
// exactly as an ArrowsCurve does; only its look is its own.
#pragma once

#include "game/Course/ArrowsCurve.h"

namespace KestroGames::Tumbleyard {

class CrushMachine : public ArrowsCurve {};

}  // namespace KestroGames::Tumbleyard
