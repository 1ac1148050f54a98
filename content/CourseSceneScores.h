// CourseSceneScores: the run score and the best run of the course, shown on its interface, with the
// new-best celebration flying to the best number and the leaderboard that hears of every new best.
#pragma once

namespace ty {
class Transform;
}
namespace KestroGames {
class HighScore;
}

namespace content {

struct CourseHud;
struct ServiceSettings;

KestroGames::HighScore& BuildCourseScores(ty::Transform& parent, const CourseHud& hud,
                                          const ServiceSettings& settings);

}  // namespace content
