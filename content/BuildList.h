// BuildList: registers every scene of the game with the engine, in build-index order.
#pragma once

namespace content {

void RegisterScenes();

}  // namespace content
