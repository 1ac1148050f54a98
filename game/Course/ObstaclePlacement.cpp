#include "game/Course/ObstaclePlacement.h"

namespace KestroGames::Tumbleyard {

// The drag itself (pointer offset, preview, edit mode) is the course editor's; until it is built a press
// on a hazard is accepted and nothing moves.
void ObstaclePlacement::MoveSelectedObstacle(Obstacle* /*obstacle*/) {}

}  // namespace KestroGames::Tumbleyard
