// GameAnalytics: the analytics object every scene the game can start in brings along. The first one made
// survives scene loads and the ones that come later remove themselves, so there is always exactly one.
#pragma once

namespace content {

struct ServiceSettings;

// Makes the object with KestroAnalytics unless one already runs; it reports from its first frame on.
void EnsureAnalytics(const ServiceSettings& settings);

}  // namespace content
