/*
 * Keeps one level's points and mirrors them into a text label. While enabled it listens for the
 * game manager's prepare event, which clears everything; AddScore takes points only after the
 * first frame has fetched the manager.
 */
#include "game/Template/ScoreCounter.h"

#include <string>

#include "engine/ui/TextLabel.h"
#include "game/Template/GameManager.h"

void ScoreCounter::OnEnabled() {
    // Never twice, whatever order enables come in.
    GameManager::OnPrepareLevel.Remove(this);
    GameManager::OnPrepareLevel.Add(this, [this] { PrepareLevel(); });
}

void ScoreCounter::OnDisabled() {
    GameManager::OnPrepareLevel.Remove(this);
}

void ScoreCounter::OnFirstFrame() {
    game = GameManager::Instance;
}

void ScoreCounter::PrepareLevel() {
    nearMissMulti = 0;
    score = 0;
    if (scoreText) {
        // The label stays blank, not "0", until the first points arrive.
        scoreText->SetText("");
        scoreText->GetObject().SetActive(true);
    }
    for (const auto& extra : extraScore) {
        if (extra)
            extra->SetActive(false);
    }
}

void ScoreCounter::AddScore(int m) {
    if (!game || game->gameOver)
        return;
    score += m;
    if (scoreText)
        scoreText->SetText(std::to_string(score));
}
