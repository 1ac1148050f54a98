/*
 * Gathers the figures of a run from two sides: OnFrame polls the clock, scene, wallet, score,
 * machines and save file, while event handlers note run ends, purchases and earnings as they
 * happen. Both sides write into the visit that OpenVisit returns, which OpenScene starts and the
 * next scene change or Finish closes. Times are game seconds from the engine's clock, and the
 * first frame's time, startedAt_, is the zero that samples and income seconds count from.
 */
#include "content/AutoplayRecorder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/ResidentMemory.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleSettings.h"
#include "game/Course/Ragdoll.h"
#include "game/Economy/ProductionManager.h"
#include "game/HighScore.h"
#include "game/SaveLoad/CourseSaveStore.h"
#include "game/SaveLoad/CourseSaveText.h"
#include "game/SaveLoad/JsonSaveSystem.h"
#include "game/SaveLoad/Player.h"
#include "game/SaveLoad/SaveHelper.h"

namespace content {

AutoplayRecorder* AutoplayRecorder::Instance = nullptr;

AutoplayRecorder& StartAutoplayRecorder(double plannedSeconds) {
    ty::SceneObject& object = ty::SceneObject::Create("Autoplay recorder");
    AutoplayRecorder& recorder = object.Add<AutoplayRecorder>();
    recorder.Plan(plannedSeconds);
    return recorder;
}

void AutoplayRecorder::Plan(double plannedSeconds) {
    // A planned length that is not finite becomes 0 and is then raised to a full day, so the
    // divisions and reserves below work with a finite, positive number.
    const double planned = std::max(kDaySeconds, std::isfinite(plannedSeconds) ? plannedSeconds : 0.0);
    // Whole multiples of the finest step keep the samples on round game times.
    sampleSeconds_ = kFinestSampleSeconds * std::ceil(planned / kDaySeconds);
    // The spare places cover the sample taken at time zero and rounding. A plan of 36 hours
    // (129600 s) is 1.5 days, rounded up to 2, so it samples every 10 s and reserves 12960 + 2
    // places.
    samples_.reserve(size_t(planned / sampleSeconds_) + 2);
    rss_.reserve(size_t(planned / kMinute) + 2);
    visits_.reserve(kMostCourseVisits);
    kinds_.reserve(CourseVisit::kMostHazardKinds);
}

void AutoplayRecorder::OnWake() {
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
    // Without a plan so far, the lists get room for one day. A later call to Plan can still
    // enlarge them, since reserve does not shrink a vector.
    if (samples_.capacity() == 0)
        Plan(kDaySeconds);
}

void AutoplayRecorder::OnDestroyed() {
    // A newer recorder may have taken over Instance by now, and its pointer must stay.
    if (Instance == this)
        Instance = nullptr;
}

// Each handler captures this and is registered under this as its key. OnDisabled removes them by
// the same key, so an event added here needs its Remove there too.
void AutoplayRecorder::OnEnabled() {
    Ragdoll::OnRagdollReset.Add(this, [this] { RunEnded(); });
    KestroGames::Player::OnPlayerMoneyChangedAmount.Add(this, [this](float amount) { MoneyChanged(amount); });
    KestroGames::Tumbleyard::ObstaclePlacement::OnObstacleBought.Add(
        this, [this](KestroGames::Tumbleyard::Obstacle* obstacle) {
            if (!obstacle)
                return;
            HazardBought(obstacle->obstacleSettings ? obstacle->obstacleSettings->name
                                                    : obstacle->GetObject().Name());
        });
}

void AutoplayRecorder::OnDisabled() {
    Ragdoll::OnRagdollReset.Remove(this);
    KestroGames::Player::OnPlayerMoneyChangedAmount.Remove(this);
    KestroGames::Tumbleyard::ObstaclePlacement::OnObstacleBought.Remove(this);
}

// Only the last visit can be open, marked by a negative leftAt. The pointer leads into visits_, so
// use it at once rather than keep it across a scene change.
CourseVisit* AutoplayRecorder::OpenVisit() {
    if (visits_.empty() || visits_.back().leftAt >= 0.0)
        return nullptr;
    return &visits_.back();
}

void AutoplayRecorder::OnFrame() {
    const double now = ty::Time::NowPrecise();
    if (startedAt_ < 0.0) {
        startedAt_ = now;
        // Both deadlines start at the current time, so the first frame already takes a sample, a
        // memory figure and a save check.
        nextSample_ = now;
        nextMinute_ = now;
        incomeSecond_ = 0;
        courseLevel_ = ty::Settings().GetInt(KestroGames::Player::levelkey, 0);
    }
    const int scene = ty::Scenes::ActiveIndex();
    // scene_ starts at -2, so even scene 0 goes through OpenScene on the first frame.
    if (scene != scene_)
        OpenScene(scene, now);

    // This is the count of the current scene's physics, overwritten each frame rather than added
    // up; OpenScene moves it into the total.
    physicsNonFiniteHere_ = ty::Physics::NonFiniteCount();
    if (KestroGames::Player* player = KestroGames::Player::Instance.Get();
        player && !std::isfinite(player->money))
        ++walletNonFinite_;
    if (KestroGames::HighScore* score = KestroGames::HighScore::Instance.Get())
        runScore_ = std::max(runScore_, score->currentScore);
    if (figureHere_)
        NoteCycle(now);
    NoteMachines();

    if (now >= nextSample_) {
        TakeSample(now);
        // The deadline moves by the step and not from the current time, so a late frame does not
        // shift the later samples: with a 5 s step, one taken at 5.02 s still leaves the next due
        // at 10 s.
        nextSample_ += sampleSeconds_;
    }
    if (now >= nextMinute_) {
        nextMinute_ += kMinute;
        if (rss_.size() < rss_.capacity())
            rss_.push_back(ty::ResidentBytes());
        CheckSave();
    }
}

void AutoplayRecorder::OpenScene(int scene, double now) {
    // The old visit has to be closed before anything is pushed, because OpenVisit looks only at
    // the last entry.
    CloseVisit(now);
    scene_ = scene;
    // The old scene's physics world is gone with it; its count is kept.
    physicsNonFiniteBefore_ += physicsNonFiniteHere_;
    physicsNonFiniteHere_ = 0;
    runScore_ = 0;
    saveStamp_ = saveSize_ = -1;
    figureHere_ = Ragdoll::Instance.Get() != nullptr;
    // Cycles are counted afresh from here, so time spent in the scene before does not lengthen the
    // first one.
    lastRunEnd_ = now;
    // A course: the figure and the wallet are in it.
    if (!figureHere_ || !KestroGames::Player::Instance.Get())
        return;
    courseLevel_ = ty::Settings().GetInt(KestroGames::Player::levelkey, 0);
    // Scenes without a figure add no visit, so the time spent in them counts towards the course
    // before. If level 2 opened at 600 s and level 3 opens at 1500 s, level 2 took 900 s. Opening
    // the same or a lower level leaves the figure at -1.
    if (!visits_.empty() && visits_.back().level < courseLevel_ && visits_.back().secondsToFinish < 0.0)
        visits_.back().secondsToFinish = now - visits_.back().openedAt;
    // Stopping at the capacity keeps the vector from reallocating. The previous visit is already
    // closed, so runs, purchases and income from here on belong to no visit.
    if (visits_.size() == visits_.capacity()) {
        ty::Log::Warning("autoplay recorder: more than {} course visits; the rest are not recorded",
                         kMostCourseVisits);
        return;
    }
    CourseVisit visit;
    visit.level = courseLevel_;
    visit.scene = scene;
    visit.openedAt = now;
    visits_.push_back(visit);
    // What is on disk before the course's first save is not this run's writing.
    if (KestroGames::SaveHelper* helper = KestroGames::SaveHelper::Instance.Get()) {
        if (auto path = KestroGames::JsonSaveSystem::Choose(helper->savePathString, courseLevel_)) {
            struct stat info {};
            if (::stat(path->c_str(), &info) == 0) {
                saveStamp_ = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
                saveSize_ = int64_t(info.st_size);
            }
        }
    }
}

void AutoplayRecorder::CloseVisit(double now) {
    if (CourseVisit* visit = OpenVisit())
        visit->leftAt = now;
}

// The cycle and the machines are noted before CloseVisit, since afterwards OpenVisit returns null
// and the last machine levels would be lost.
void AutoplayRecorder::Finish() {
    const double now = ty::Time::NowPrecise();
    if (figureHere_)
        NoteCycle(now);
    NoteMachines();
    CheckSave();
    CloseVisit(now);
}

// Called every frame as well as at a run's end, so a run that never ends still shows: with the
// last end at 100 s and the clock at 160 s, the cycle already counts as 60 s.
void AutoplayRecorder::NoteCycle(double now) {
    const double cycle = now - lastRunEnd_;
    if (cycle > longestCycle_) {
        longestCycle_ = cycle;
        longestCycleEndedAt_ = now;
    }
}

void AutoplayRecorder::RunEnded() {
    const double now = ty::Time::NowPrecise();
    if (figureHere_)
        NoteCycle(now);
    lastRunEnd_ = now;
    // The score is cleared a few frames before the reset is announced, so the run's highest is kept.
    lastRunScore_ = runScore_;
    runScore_ = 0;
    if (CourseVisit* visit = OpenVisit()) {
        ++visit->runs;
        visit->coinsInRuns += lastRunScore_;
    }
}

// A kind's position in kinds_ is its index into the bought array of every visit, so the list may
// only be appended to, never sorted or cleared during a run. Once it is full, a new kind is logged
// and not counted.
void AutoplayRecorder::HazardBought(const std::string& kind) {
    size_t k = 0;
    while (k < kinds_.size() && kinds_[k] != kind)
        ++k;
    if (k == kinds_.size()) {
        if (kinds_.size() == size_t(CourseVisit::kMostHazardKinds)) {
            ty::Log::Warning("autoplay recorder: hazard kind '{}' is past the {} kinds recorded", kind,
                             CourseVisit::kMostHazardKinds);
            return;
        }
        kinds_.push_back(kind);
    }
    if (CourseVisit* visit = OpenVisit())
        ++visit->bought[k];
}

void AutoplayRecorder::MoneyChanged(float amount) {
    // Spending shows as a negative change; only earnings are income.
    if (!(amount > 0.0f) || startedAt_ < 0.0)
        return;
    const double now = ty::Time::NowPrecise();
    // Must come before the addition: it empties the bin for this second, which may still hold the
    // earnings of a minute ago.
    AdvanceIncome(now);
    incomeBySecond_[size_t(incomeSecond_ % int64_t(incomeBySecond_.size()))] += amount;
    if (CourseVisit* visit = OpenVisit())
        visit->income += amount;
}

// Treats the sixty bins as a ring and clears those of the seconds passed since the last call.
// Going from second 58 to 61 clears bins 59, 0 and 1; after a gap of sixty seconds or more
// everything is stale and is cleared at once.
void AutoplayRecorder::AdvanceIncome(double now) {
    const int64_t second = int64_t(std::floor(now - startedAt_));
    const int64_t bins = int64_t(incomeBySecond_.size());
    if (second - incomeSecond_ >= bins) {
        incomeBySecond_.fill(0.0);
        incomeSecond_ = second;
        return;
    }
    while (incomeSecond_ < second) {
        ++incomeSecond_;
        incomeBySecond_[size_t(incomeSecond_ % bins)] = 0.0;
    }
}

double AutoplayRecorder::IncomeLastMinute(double now) {
    AdvanceIncome(now);
    double sum = 0.0;
    for (double v : incomeBySecond_)
        sum += v;
    return sum;
}

// Overwrites the levels on each call, so the visit keeps the last ones seen before it closed.
// Groups past the array's size are left out.
void AutoplayRecorder::NoteMachines() {
    CourseVisit* visit = OpenVisit();
    KestroGames::ProductionManager* production = KestroGames::ProductionManager::Instance.Get();
    if (!visit || !production)
        return;
    const size_t groups = std::min(production->unlockables.size(), size_t(CourseVisit::kMostMachineGroups));
    visit->machineGroups = int(groups);
    for (size_t g = 0; g < groups; ++g) {
        const KestroGames::Unlockable& group = production->unlockables[g];
        visit->machineLevels[g] = group.isUnlocked ? group.Level() : 0;
    }
}

void AutoplayRecorder::TakeSample(double now) {
    if (samples_.size() == samples_.capacity())
        return;
    EconomySample s;
    s.minutes = float((now - startedAt_) / kMinute);
    // A scene without the player repeats the last known wallet, so the curve does not drop to zero
    // there.
    if (KestroGames::Player* player = KestroGames::Player::Instance.Get())
        s.wallet = player->money;
    else if (!samples_.empty())
        s.wallet = samples_.back().wallet;
    s.incomePerMinute = float(IncomeLastMinute(now));
    s.runScore = lastRunScore_;
    s.courseLevel = courseLevel_;
    samples_.push_back(s);
}

void AutoplayRecorder::CheckSave() {
    KestroGames::SaveHelper* helper = KestroGames::SaveHelper::Instance.Get();
    // Until the course has finished loading, the file is left alone and nothing is counted.
    if (!helper || !helper->IsLoadFinished())
        return;
    const int level = helper->SaveLevel();
    const auto path = KestroGames::JsonSaveSystem::Choose(helper->savePathString, level);
    if (!path)
        return;  // nothing written for this course yet
    struct stat info {};
    if (::stat(path->c_str(), &info) != 0)
        return;
    const int64_t stamp = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    // Several writes between two looks count as one. The read-back below runs whether or not the
    // file changed, so readable can be higher than written.
    if (stamp != saveStamp_ || int64_t(info.st_size) != saveSize_) {
        ++saves_.written;
        saveStamp_ = stamp;
        saveSize_ = int64_t(info.st_size);
    }
    const auto text = KestroGames::JsonSaveSystem::Load(helper->savePathString, level,
                                                        KestroGames::CourseSaveStore::kMaxBytes);
    if (!text) {
        ++saves_.failed;
        ty::Log::Error("autoplay: the course save '{}' could not be read back", path->string());
        return;
    }
    const KestroGames::CourseSaveText::ReadResult read =
        KestroGames::CourseSaveText::Read(*text, path->string(), helper->courseBounds);
    if (read.outcome == KestroGames::CourseSaveText::Outcome::Read) {
        ++saves_.readable;
        return;
    }
    ++saves_.failed;
    ty::Log::Error("autoplay: the course save '{}' read back as no usable save: {}", path->string(),
                   read.problem);
}

}  // namespace content
