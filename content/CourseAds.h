// CourseAds: the advertising chain. EnsureAds makes, once, the kept object with the schedule, the
// interstitial and rewarded managers, the services' facade and the break hint's count-down panel (its own
// canvas, sort order 30), and installs the simulated ad network when the engine has none — the start scene
// calls it so the schedule hears the consent step; a course opened directly makes it too. BuildCourseAds
// adds the course's own pieces on its screen canvas: the double-income offer with its count-down (right
// edge, under the best panel) and the offline banner (a strip under the score).
#pragma once

#include "content/CourseAdsSettings.h"

namespace ty {
class Canvas;
}

namespace content {

void EnsureAds(const AdSettings& settings);
// The advertising settings from the service settings file in use.
AdSettings LoadCourseAdSettings();
void BuildCourseAds(ty::Canvas& hud, const AdSettings& settings);

}  // namespace content
