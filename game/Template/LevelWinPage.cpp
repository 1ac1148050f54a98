/*
 * Splits the player's level into a step within a group of four and a group number. Enabling the
 * page sets fills and particles from the step, then picks the pictures from the group number.
 * Without a profile the page does not change.
 */
#include "game/Template/LevelWinPage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/SaveLoad/Player.h"

void LevelWinPage::ShowParticle(size_t index, bool shown) {
    if (index < particles.size() && particles[index])
        particles[index]->SetActive(shown);
}

void LevelWinPage::Fill(size_t index, float amount) {
    if (fillImages[index])
        fillImages[index]->SetFillAmount(amount);
}

void LevelWinPage::OnEnabled() {
    KestroGames::Player* profile = player ? player.Get() : KestroGames::Player::Instance.Get();
    if (!profile) {
        ty::Log::Warning("LevelWinPage '{}': no Player configured or in the scene; the page is left as it is",
                         GetObject().Name());
        return;
    }
    const int level = profile->level;
    // Level 7 gives 6 % 4 = 2: steps 0 and 1 are full and particle 2 shows. The max covers levels
    // below 1, where the remainder can be negative.
    fillIndex = std::max(0, (level - 1) % kStepsPerGroup);
    for (size_t i = 0; i < fillImages.size(); ++i) {
        const bool reached = int(i) < fillIndex;
        Fill(i, reached ? 1.0f : 0.0f);
        ShowParticle(i, false);
    }
    if (level >= 1)
        ShowParticle(size_t(fillIndex), true);
    // Levels 1 to 4 give 1 and 5 to 8 give 2; 13 to 16 give 4 % 4 = 0, the last-and-first pair.
    SetImages(std::max(0, int(std::ceil(float(level) / float(kStepsPerGroup)))) % kStepsPerGroup);
    if (levelText)
        levelText->SetText("Level " + std::to_string(level));
}

void LevelWinPage::SetImages(int s) {
    if (levelImages.empty()) {
        ty::Log::Warning("LevelWinPage '{}': no level pictures configured; the pictures stay as they are",
                         GetObject().Name());
        return;
    }
    // s counts from 1, so its picture is s - 1. The last picture has no successor, so s equal to
    // the size also wraps to the front.
    const bool inside = s > 0 && s < int(levelImages.size());
    const ty::Sprite& current = inside ? levelImages[size_t(s - 1)] : levelImages.back();
    const ty::Sprite& next = inside ? levelImages[size_t(s)] : levelImages.front();
    if (currentLevelImage)
        currentLevelImage->SetSprite(current);
    if (nextLevelImage)
        nextLevelImage->SetSprite(next);
}
