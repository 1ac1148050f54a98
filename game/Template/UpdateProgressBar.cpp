/*
 * Fills a bar from the distance between this object and a tagged marker. PrepareLevel finds the
 * marker and stores the starting distance as the scale; OnFrame then updates the fill, or retries
 * the search, while the game is not over.
 */
#include "game/Template/UpdateProgressBar.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/Template/GameManager.h"

void UpdateProgressBar::OnEnabled() {
    GameManager::OnNextLevel.Add(this, [this] { PrepareLevel(); });
}

void UpdateProgressBar::OnDisabled() {
    GameManager::OnNextLevel.Remove(this);
}

void UpdateProgressBar::OnFirstFrame() {
    game = GameManager::Instance;
}

void UpdateProgressBar::SetFill(float amount) {
    if (progressFillbar)
        progressFillbar->SetFillAmount(ty::Clamp01(amount));
}

void UpdateProgressBar::PrepareLevel() {
    SetFill(0.0f);
    ty::SceneObject* marker = ty::FindByTag(kEndMarkerTag);
    if (!marker)
        return;
    meta = &marker->GetTransform();
    startDistance = glm::distance2(GetTransform().Position(), marker->GetTransform().Position());
}

void UpdateProgressBar::OnFrame() {
    if (!game || game->gameOver)
        return;
    if (meta) {
        UpdateFillAmount();
        return;
    }
    m_timer += ty::Time::Delta();
    // A retry measures the scale from where this object stands at that moment, not from where the
    // level began.
    if (m_timer > kRetrySeconds) {
        m_timer = 0.0f;
        PrepareLevel();
    }
}

void UpdateProgressBar::UpdateFillAmount() {
    if (!meta)
        return;
    // Squared distances are not linear in the way covered: starting 10 away (100), at 5 away d is
    // 25 and the bar shows 0.75.
    const float d = glm::distance2(GetTransform().Position(), meta->Position());
    if (d < kArrivedSquaredDistance) {
        SetFill(1.0f);
        return;
    }
    // A marker that started where the bar stands gives no scale to measure against.
    SetFill(startDistance > 0.0f ? 1.0f - d / startDistance : 0.0f);
}
