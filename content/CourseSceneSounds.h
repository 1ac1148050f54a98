// CourseSceneSounds: the game's one sound manager (menu, upgrade and money sounds, the heavy-hit pulse),
// made by the first course that loads. It keeps itself across scene loads, so a later load of the course
// leaves the one it finds.
#pragma once

namespace content {

void EnsureCourseSoundManager();

}  // namespace content
