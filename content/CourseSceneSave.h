// CourseSceneSave: the course save of the course scene — the SaveHelper beside the profile, loading the
// level's save when the scene starts and accepting saved hazards inside the course box of
// data/run-limits.json widened by kSavedHazardMargin on every side (a hazard may stand a little beyond
// where the figure is allowed; one far beyond is damage).
#pragma once

namespace ty {
class Transform;
}

namespace KestroGames {
class Player;
class SaveHelper;
}  // namespace KestroGames

namespace content {

struct RunLimits;

inline constexpr float kSavedHazardMargin = 100.0f;

// `limits` are the ones the scene gives its figure, so the save's box is the figure's box widened.
KestroGames::SaveHelper& BuildCourseSave(ty::Transform& parent, KestroGames::Player& player,
                                         const RunLimits& limits);

}  // namespace content
