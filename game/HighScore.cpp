/*
 * Counts the run's points and compares them with the best when the run ends. A better run updates
 * highScore first, then queues the write, starts Celebrate and reports to the leaderboard; the run
 * counter returns to zero either way. Celebrate is a routine that advances one step a frame, and
 * celebration_ holds its handle so that a newer best can stop it.
 */
#include "game/HighScore.h"

#include <glm/gtc/constants.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/ui/TextLabel.h"
#include "game/LeaderboardManager.h"

namespace KestroGames {

void HighScore::OnWake() {
    Instance = this;
    highScore = ty::Settings().GetInt(kHighScoreKey, 0);
    if (highscoreUItext)
        highscoreUItext->SetText(std::to_string(highScore));
    if (highscoreText)
        highscoreText->GetObject().SetActive(false);
}

void HighScore::AddScore(int score) {
    currentScore += score;
    if (scoreText)
        scoreText->SetText(std::to_string(currentScore));
}

void HighScore::ResetScore() {
    // An equal score is no new best, so it is neither stored nor celebrated.
    if (currentScore > highScore) {
        highScore = currentScore;
        // A run ends inside a frame: the store writes it at its next checkpoint, off the frame.
        ty::Settings().SetIntDeferred(kHighScoreKey, highScore);
        // A second best while the first still flies restarts the flight from the start.
        if (celebration_)
            StopRoutine(celebration_);
        celebration_ = StartRoutine(Celebrate(highScore));
        if (LeaderboardManager::Instance)
            LeaderboardManager::Instance->SubmitScore(highScore);
    }
    currentScore = 0;
    if (scoreText)
        scoreText->SetText("0");
}

void HighScore::PlaceFlyingText(ty::Vec2 at) {
    if (highscoreText)
        highscoreText->GetTransform().SetLocalPosition(ty::Vec3(at, 0.0f));
}

ty::Routine HighScore::Celebrate(int score) {
    if (highScoreAnimator)
        highScoreAnimator->SetEnabled(true);
    if (highscoreText) {
        highscoreText->SetText(std::to_string(score));
        highscoreText->GetObject().SetActive(true);
    }
    ty::Vec2 start = startPos ? ty::Vec2(startPos->LocalPosition()) : ty::Vec2(0.0f);
    PlaceFlyingText(start);

    // One turn outwards around the start.
    ty::Vec2 offset(0.0f);
    float elapsed = 0.0f;
    // The radius is clamped but the angle is not. With 0.25 s and frames of 0.1 s, u runs 0.4,
    // 0.8, 1.2: the radii are 66, 122 and 150, and the last point lies past the full turn. A
    // duration of zero skips the loop and leaves the offset at zero.
    while (elapsed < spiralDuration) {
        elapsed += ty::Time::Delta();
        const float u = elapsed / spiralDuration;
        const float angle = u * glm::two_pi<float>();
        const float radius = ty::Lerp(kSpiralInnerRadius, kSpiralOuterRadius, ty::Clamp01(u));
        offset = ty::Vec2(std::cos(angle), std::sin(angle)) * radius;
        PlaceFlyingText(start + offset);
        co_await ty::NextFrame();
    }

    // Then straight to the best-score corner, growing on the way.
    start += offset;
    ty::Transform* grower = highScoreAnimator ? &highScoreAnimator->GetTransform() : nullptr;
    if (highScoreAnimator)
        highScoreAnimator->SetEnabled(false);
    if (grower)
        grower->SetLocalScale(ty::Vec3(1.0f));
    // Without a target the text rests where the spiral left it while the move time runs out.
    const ty::Vec2 end = attractorTransform ? ty::Vec2(attractorTransform->LocalPosition()) : start;
    float t = 0.0f;
    while (t < moveTime) {
        t += ty::Time::Delta();
        // Clamped so that the last step lands exactly on the end point even when a frame
        // overshoots moveTime.
        const float v = ty::Clamp01(t / moveTime);
        PlaceFlyingText(start + (end - start) * v);
        if (grower)
            grower->SetLocalScale(glm::mix(ty::Vec3(1.0f), targetScale, v));
        co_await ty::NextFrame();
    }

    if (highscoreText)
        highscoreText->GetObject().SetActive(false);
    // The corner label changes only on arrival. A flight stopped by a newer best never gets here
    // and leaves the update to the flight that replaces it.
    if (highscoreUItext)
        highscoreUItext->SetText(std::to_string(highScore));
    // Clears the handle so that IsCelebrating turns false.
    celebration_ = {};
}

}  // namespace KestroGames
