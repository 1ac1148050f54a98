/*
 * Gathers the run's figures from two sides: events add up resets and money as they happen, while
 * each physics step and frame polls the hazards, the score, the hips' height and the memory. The
 * first step sets the baselines, so hits and money from before it do not count. A reset closes the
 * open run through EndRun, which folds the per-run values into the totals and clears them. Summary
 * only reads, so it can be taken in mid-run.
 */
#include "content/RunMonitor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <limits>

#include "content/CourseScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/ResidentMemory.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleSettings.h"
#include "game/Course/Ragdoll.h"
#include "game/Economy/ProductionManager.h"
#include "game/HighScore.h"
#include "game/SaveLoad/Player.h"

namespace content {

namespace {
// Hips this close above the floor's top are lying on it.
constexpr float kNearFloor = 1.0f;
}  // namespace

RunMonitor* RunMonitor::Find() {
    return ty::FindFirst<RunMonitor>();
}

void RunMonitor::OnEnabled() {
    // The capacity is also the stop mark: SampleMemory ends when the list is full instead of
    // growing it.
    rssSamples_.reserve(kMemorySamples);
    Ragdoll::OnRagdollReset.Add(this, [this] {
        ++resets;
        EndRun();
    });
    KestroGames::Player::OnPlayerMoneyChangedAmount.Add(this, [this](float amount) {
        // Spending shows as a negative change; machine pay is taken back out below.
        if (amount > 0.0f)
            coinsPaid += amount;
    });
    // A machine paying 5 adds 5 to coinsPaid through the wallet event and takes 5 off here, so the
    // order of the two events does not matter.
    KestroGames::ProductionManager::OnMachinePaid.Add(this, [this](float amount) {
        machinesPaid += amount;
        coinsPaid -= amount;
    });
}

// The handlers capture `this`, so they must be gone before the component is.
void RunMonitor::OnDisabled() {
    Ragdoll::OnRagdollReset.Remove(this);
    KestroGames::Player::OnPlayerMoneyChangedAmount.Remove(this);
    KestroGames::ProductionManager::OnMachinePaid.Remove(this);
}

// Groups the hazards by kind. A watched hazard stores an index into hits_, not a pointer, since
// hits_ may move while it grows.
void RunMonitor::FindHazards() {
    searched_ = true;
    std::vector<KestroGames::Tumbleyard::Obstacle*> obstacles;
    ty::FindAll(obstacles);
    watched_.reserve(obstacles.size());
    for (KestroGames::Tumbleyard::Obstacle* obstacle : obstacles) {
        const std::string kind =
            obstacle->obstacleSettings ? obstacle->obstacleSettings->name : obstacle->GetObject().Name();
        size_t k = 0;
        while (k < hits_.size() && hits_[k].kind != kind)
            ++k;
        if (k == hits_.size())
            hits_.push_back({kind, 0, 0});
        // The present action time is the baseline, so whatever the hazard did earlier is not
        // counted as a hit.
        watched_.push_back({obstacle, k, obstacle->LastActionTime()});
    }
    // Sized once all kinds are known; CountHits indexes it without a check.
    hitThisRun_.assign(hits_.size(), false);
}

// A hit is a change in a hazard's last action time. The new time is stored at once, so the calls
// from the step, the frame and the run's end count the same hit once. Two actions between two
// looks count as one.
void RunMonitor::CountHits() {
    for (Watched& w : watched_) {
        KestroGames::Tumbleyard::Obstacle* obstacle = w.obstacle.Get();
        if (!obstacle || obstacle->LastActionTime() == w.lastHitTime)
            continue;
        w.lastHitTime = obstacle->LastActionTime();
        ++hits_[w.kind].hits;
        hitThisRun_[w.kind] = true;
    }
}

void RunMonitor::EndRun() {
    // A hit counted in the same step as the reset belongs to the run that ends.
    CountHits();
    // A kind that hit three times in this run has gained 3 in `hits` but gains 1 in `runs`.
    for (size_t k = 0; k < hits_.size(); ++k) {
        if (hitThisRun_[k])
            ++hits_[k].runs;
    }
    hitThisRun_.assign(hits_.size(), false);
    if (runMinY_ < CourseLayout::kFloorTop + kNearFloor)
        ++runsToFloor;
    // Starting at the largest float lets the next step's height take over, and a second reset
    // before any step does not count as reaching the floor.
    runMinY_ = std::numeric_limits<float>::max();
    const double now = ty::Time::NowPrecise();
    longestRun_ = std::max(longestRun_, now - runStartedAt_);
    runStartedAt_ = now;
    // The score is cleared a few frames before the reset is announced, so the run's highest is kept.
    bestRunScore = std::max(bestRunScore, runScore_);
    runScore_ = 0;
}

void RunMonitor::SampleRunScore() {
    if (KestroGames::HighScore* score = KestroGames::HighScore::Instance.Get())
        runScore_ = std::max(runScore_, score->currentScore);
}

// Coins paid after a frame's last step would be missed by the next step's look when the reset clears the
// score later in the same frame.
void RunMonitor::OnFrame() {
    SampleRunScore();
    // A hazard that takes itself off the course (a bomb) is gone at the end of the frame of its hit.
    if (searched_)
        CountHits();
}

void RunMonitor::OnPhysicsStep() {
    if (!searched_) {
        FindHazards();
        if (KestroGames::Player* player = KestroGames::Player::Instance.Get())
            moneyAtStart = player->money;
        // Run time is measured from the first step, not from when the component was enabled, which
        // keeps scene loading out of the longest run.
        runStartedAt_ = ty::Time::NowPrecise();
        nextMemorySample_ = runStartedAt_;
    }
    SampleMemory();
    CountHits();
    SampleRunScore();
    Ragdoll* ragdoll = Ragdoll::Instance.Get();
    if (!ragdoll || !ragdoll->hips)
        return;
    const float y = ragdoll->hips->GetTransform().Position().y;
    // The first height seeds all three values; left at 0 they would report a height the figure may
    // never have had.
    if (!sawFigure) {
        minY = maxY = runMinY_ = y;
        sawFigure = true;
    }
    minY = std::min(minY, y);
    runMinY_ = std::min(runMinY_, y);
    maxY = std::max(maxY, y);
}

void RunMonitor::SampleMemory() {
    const double now = ty::Time::NowPrecise();
    if (now < nextMemorySample_ || rssSamples_.size() == rssSamples_.capacity())
        return;
    // Adding the interval to the planned time, not to `now`, keeps a late sample from pushing back
    // the later ones.
    nextMemorySample_ += kMemorySampleSeconds;
    rssSamples_.push_back(ty::ResidentBytes());
}

RunSummary RunMonitor::Summary() const {
    RunSummary s;
    s.resets = resets;
    s.runsToFloor = runsToFloor;
    s.bestRunScore = bestRunScore;
    s.coinsPaid = coinsPaid;
    s.machinesPaid = machinesPaid;
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get())
        s.launches = ragdoll->launches;
    if (KestroGames::Player* player = KestroGames::Player::Instance.Get())
        s.money = player->money;
    s.walletGrowth = s.money - moneyAtStart;
    s.highScore = ty::Settings().GetInt(KestroGames::HighScore::kHighScoreKey, 0);
    s.ragdollMinY = minY;
    s.ragdollMaxY = maxY;
    s.nanDetected = ty::Physics::NonFiniteCount();
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get()) {
        s.heldResets = ragdoll->heldResets;
        s.outOfBounds = ragdoll->outOfBoundsResets;
    }
    // The open run is included, so a figure that never resets still shows. Before the first step
    // there is no start time to subtract, hence 0.
    s.longestRunSeconds = searched_ ? std::max(longestRun_, ty::Time::NowPrecise() - runStartedAt_) : 0.0;
    s.rssSamples = rssSamples_;
    s.hazardHits = hits_;
    return s;
}

std::string RunSummary::ToJson() const {
    // The ordered type keeps the fields in the order written here.
    nlohmann::ordered_json j;
    j["frames"] = frames;
    j["fixedSteps"] = fixedSteps;
    j["gameSeconds"] = gameSeconds;
    j["wallSeconds"] = wallSeconds;
    j["launches"] = launches;
    j["resets"] = resets;
    j["runsToFloor"] = runsToFloor;
    j["coinsPaid"] = coinsPaid;
    j["machinesPaid"] = machinesPaid;
    j["money"] = money;
    j["walletGrowth"] = walletGrowth;
    j["highScore"] = highScore;
    j["bestRunScore"] = bestRunScore;
    j["ragdollMinY"] = ragdollMinY;
    j["ragdollMaxY"] = ragdollMaxY;
    j["nanDetected"] = nanDetected;
    j["heldResets"] = heldResets;
    j["outOfBounds"] = outOfBounds;
    j["longestRunSeconds"] = longestRunSeconds;
    j["rssSampleSeconds"] = RunMonitor::kMemorySampleSeconds;
    j["rssSamples"] = rssSamples;
    nlohmann::ordered_json hazards = nlohmann::ordered_json::object();
    for (const HazardHits& h : hazardHits)
        hazards[h.kind] = {{"hits", h.hits}, {"runs", h.runs}};
    j["hazardHits"] = hazards;
    return j.dump(2) + "\n";
}

std::string RunSummary::ToText() const {
    char line[512];
    std::snprintf(
        line, sizeof line,
        "frames %lld, fixed steps %llu, game seconds %.2f, wall seconds %.3f, launches %d, resets %d "
        "(%d to the floor), "
        "coins paid %.0f, machines paid %.0f, money %.0f (grew by %.0f), high score %d (best ended run %d), "
        "figure y %.2f..%.2f, "
        "non-finite %llu, held resets %d, out of bounds %d, longest run %.1f s",
        static_cast<long long>(frames), static_cast<unsigned long long>(fixedSteps), gameSeconds, wallSeconds,
        launches, resets, runsToFloor, coinsPaid, machinesPaid, money, walletGrowth, highScore, bestRunScore,
        ragdollMinY, ragdollMaxY, static_cast<unsigned long long>(nanDetected), heldResets, outOfBounds,
        longestRunSeconds);
    // Copied out before the loop reuses `line`. snprintf cuts text longer than the buffer instead
    // of writing past it.
    std::string text = line;
    if (!hazardHits.empty()) {
        text += "; hazard hits (runs hit):";
        for (const HazardHits& h : hazardHits) {
            std::snprintf(line, sizeof line, " %s %d (%d)", h.kind.c_str(), h.hits, h.runs);
            text += line;
        }
    }
    return text;
}

}  // namespace content
