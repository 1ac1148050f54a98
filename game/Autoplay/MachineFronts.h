// MachineFronts: whether a place on the course plane stands in front of a machine group. The groups stand
// behind the plane, so from the camera's side a hazard there covers the group, and every tap meant for
// the group would grab the hazard instead; a player keeps those places clear, and so does the bot.
#pragma once

#include "engine/math/Math.h"

namespace KestroGames::Autoplay {

// True when `place`, seen along the x axis, lies within `margin` metres of the press area of any of the
// course's machine groups (shown or not yet: a group shows once it can be bought).
bool InFrontOfAMachine(const ty::Vec3& place, float margin);

}  // namespace KestroGames::Autoplay
