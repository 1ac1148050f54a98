// CourseLoader: the course scene's start-up parts — the loading overlay (shared by the SceneLoader and the
// Player's LoadingScreen), the scene loader itself, the triple-tap way back to the start scene and the
// frame-rate cap (off unless configured).
#pragma once

namespace KestroGames {
class Player;
}
class SceneLoader;

namespace content {

// Scenes of the build list before the first course (the start scene), and how many course scenes follow.
inline constexpr int kScenesBeforeCourses = 1;
inline constexpr int kCourseScenes = 5;

SceneLoader& BuildCourseLoader(KestroGames::Player& player);

// When build index `sceneIndex` is a course scene whose course the stored course level does not run, stores
// the level of that course in the same round of courses (stored 7, course scene 3 of five: 8), so that the
// scene's loader keeps it open. Any other scene leaves the store alone.
void StoreLevelForCourseScene(int sceneIndex);

}  // namespace content
