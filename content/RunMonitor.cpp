#include "content/RunMonitor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/Course/Ragdoll.h"
#include "game/HighScore.h"
#include "game/SaveLoad/Player.h"

namespace content {

RunMonitor* RunMonitor::Find() {
    return ty::FindFirst<RunMonitor>();
}

void RunMonitor::OnEnabled() {
    Ragdoll::OnRagdollReset.Add(this, [this] { ++resets; });
    KestroGames::Player::OnPlayerMoneyChangedAmount.Add(this, [this](float amount) {
        // Coins are the only gains in a course run; spending shows as a negative change.
        if (amount > 0.0f)
            coinsPaid += amount;
    });
}

void RunMonitor::OnDisabled() {
    Ragdoll::OnRagdollReset.Remove(this);
    KestroGames::Player::OnPlayerMoneyChangedAmount.Remove(this);
}

void RunMonitor::OnPhysicsStep() {
    Ragdoll* ragdoll = Ragdoll::Instance.Get();
    if (!ragdoll || !ragdoll->hips)
        return;
    const float y = ragdoll->hips->GetTransform().Position().y;
    if (!sawFigure) {
        minY = maxY = y;
        sawFigure = true;
    }
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

RunSummary RunMonitor::Summary() const {
    RunSummary s;
    s.resets = resets;
    s.coinsPaid = coinsPaid;
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get())
        s.launches = ragdoll->launches;
    if (KestroGames::Player* player = KestroGames::Player::Instance.Get())
        s.money = player->money;
    s.highScore = ty::Settings().GetInt(KestroGames::HighScore::kHighScoreKey, 0);
    s.ragdollMinY = minY;
    s.ragdollMaxY = maxY;
    s.nanDetected = ty::Physics::NonFiniteCount();
    return s;
}

std::string RunSummary::ToJson() const {
    nlohmann::ordered_json j;
    j["frames"] = frames;
    j["fixedSteps"] = fixedSteps;
    j["gameSeconds"] = gameSeconds;
    j["wallSeconds"] = wallSeconds;
    j["launches"] = launches;
    j["resets"] = resets;
    j["coinsPaid"] = coinsPaid;
    j["money"] = money;
    j["highScore"] = highScore;
    j["ragdollMinY"] = ragdollMinY;
    j["ragdollMaxY"] = ragdollMaxY;
    j["nanDetected"] = nanDetected;
    return j.dump(2) + "\n";
}

std::string RunSummary::ToText() const {
    char line[512];
    std::snprintf(
        line, sizeof line,
        "frames %lld, fixed steps %llu, game seconds %.2f, wall seconds %.3f, launches %d, resets %d, "
        "coins paid %.0f, money %.0f, high score %d, figure y %.2f..%.2f, non-finite %llu",
        static_cast<long long>(frames), static_cast<unsigned long long>(fixedSteps), gameSeconds, wallSeconds,
        launches, resets, coinsPaid, money, highScore, ragdollMinY, ragdollMaxY,
        static_cast<unsigned long long>(nanDetected));
    return line;
}

}  // namespace content
