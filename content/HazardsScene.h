// HazardsScene: a look at the hazards — one copy of each hazard template side by side in front of the
// course camera (same place, same lens as on the first course), so that their looks can be judged at the
// size the player sees them.
#pragma once

namespace content {

inline constexpr const char* kHazardsSceneName = "hazards";

void BuildHazardsScene();

}  // namespace content
