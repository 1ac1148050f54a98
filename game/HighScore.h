// HighScore: the score of the current run (one point per coin), the best run kept under "HighScore", the
// spiral-and-fly celebration of a new best, and its report to the leaderboard.
//
// The last copy to wake becomes Instance. The run score lives in memory only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace ty {
class TextLabel;
}

namespace KestroGames {

class HighScore : public ty::Component {
  public:
    static inline ty::Ref<HighScore> Instance;
    static constexpr const char* kHighScoreKey = "HighScore";
    // The spiral widens from this radius to the outer one, in interface units.
    static constexpr float kSpiralInnerRadius = 10.0f;
    static constexpr float kSpiralOuterRadius = 150.0f;

    int highScore = 0;
    int currentScore = 0;

    // Configuration (scene data).
    ty::Ref<ty::TextLabel> scoreText;
    ty::Ref<ty::TextLabel> highscoreUItext;
    ty::Ref<ty::TextLabel> highscoreText;  // the flying text, hidden outside the celebration
    ty::Ref<ty::Component> highScoreAnimator;
    ty::Ref<ty::Transform> startPos;
    ty::Ref<ty::Transform> attractorTransform;
    ty::Vec3 targetScale{1.0f};
    float spiralDuration = 0.25f;
    float moveTime = 0.5f;

    void OnWake() override;

    void AddScore(int score);
    // Ends the run: a better score becomes the best, is stored, celebrated and reported.
    void ResetScore();
    bool IsCelebrating() const { return bool(celebration_); }

  private:
    ty::Routine Celebrate(int score);
    void PlaceFlyingText(ty::Vec2 at);

    ty::RoutineHandle celebration_;
};

}  // namespace KestroGames
