/*
 * Creates the score object and wires it to the HUD's labels, flying text, animator and flight
 * marks, then gives a separate leaderboard object its board id from the settings. The HUD must be
 * built first, since its pointers are copied here.
 */
#include "content/CourseSceneScores.h"

#include "content/CourseSceneHud.h"
#include "content/ServiceSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/HighScore.h"
#include "game/LeaderboardManager.h"

namespace content {

KestroGames::HighScore& BuildCourseScores(ty::Transform& parent, const CourseHud& hud,
                                          const ServiceSettings& settings) {
    ty::SceneObject& scores = ty::SceneObject::Create("High score", &parent);
    auto& highScore = scores.Add<KestroGames::HighScore>();
    highScore.scoreText = hud.score;
    highScore.highscoreUItext = hud.best;
    highScore.highscoreText = hud.bestFlying;
    highScore.highScoreAnimator = hud.bestAnimator;
    highScore.startPos = hud.bestFlightStart;
    highScore.attractorTransform = hud.bestFlightEnd;
    // The landing scale is 60 / 110, about 0.55, on x and y; depth stays at 1.
    highScore.targetScale = ty::Vec3(hud.bestLandingScale, hud.bestLandingScale, 1.0f);

    // Every best that real play reaches is reported here (HighScore calls it at the run's end).
    auto& leaderboard = ty::SceneObject::Create("Leaderboard manager", &parent).Add<LeaderboardManager>();
    leaderboard.configuredLeaderBoardId = settings.leaderboardId;
    return highScore;
}

}  // namespace content
