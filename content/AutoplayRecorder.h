// AutoplayRecorder: what an autoplay run did, kept across scenes from the first scene to the last — the
// wallet, the income of the last game minute, the score of the last finished run and the course level,
// sampled in game time; one record per course visited (when it opened and when the next one did, the
// hazards bought by kind, the machines' levels, its income and its coins per run); resident memory every
// game minute; and the soak figures: non-finite values (physics and the wallet), the longest game time
// between two run ends while a figure is on the course, and the course save read back every game minute
// through the same reader the course load uses.
//
// Every list is reserved when the recorder starts, for the planned length of the run (at least a day), so
// a frame that only records allocates nothing. The minute's save read-back allocates (the file's text and
// the reader's lists), once a game minute.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace content {

struct EconomySample {
    float minutes = 0.0f;
    float wallet = 0.0f;
    // Money earned in the game minute before the sample; purchases are not subtracted.
    float incomePerMinute = 0.0f;
    // The coins of the last run that ended (0 before the first).
    int runScore = 0;
    int courseLevel = 0;
};

struct CourseVisit {
    static constexpr int kMostHazardKinds = 32;
    static constexpr int kMostMachineGroups = 16;

    int level = 0;
    int scene = -1;
    double openedAt = 0.0;
    double leftAt = -1.0;
    // Set when the next course (a higher level) opened after this one: the game seconds it took.
    double secondsToFinish = -1.0;
    // By the recorder's kind index (AutoplayRecorder::HazardKinds()).
    std::array<int, kMostHazardKinds> bought{};
    // The level of each machine group's main machine (0: not bought), as last seen on this course.
    std::array<int, kMostMachineGroups> machineLevels{};
    int machineGroups = 0;
    double income = 0.0;
    int runs = 0;
    int64_t coinsInRuns = 0;
};

struct SaveChecks {
    // Game minutes in which the course save file had changed since the last look.
    int written = 0;
    int readable = 0;
    int failed = 0;
};

class AutoplayRecorder : public ty::Component {
  public:
    static constexpr double kDaySeconds = 24.0 * 3600.0;
    static constexpr double kMinute = 60.0;
    // The finest sampling; longer runs sample more coarsely so a run keeps at most kMostSamples.
    static constexpr double kFinestSampleSeconds = 5.0;
    static constexpr size_t kMostSamples = size_t(kDaySeconds / kFinestSampleSeconds);
    static constexpr size_t kMostCourseVisits = 256;

    static AutoplayRecorder* Instance;

    // Reserves every list for `plannedSeconds` of game time (at least a day) and picks the sampling.
    void Plan(double plannedSeconds);

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnFrame() override;

    // Closes the open course record and reads the course save back once more: call it after the engine's
    // quit has written its last save.
    void Finish();
    // Reads the current course's save back now and counts the outcome.
    void CheckSave();

    double SampleSeconds() const { return sampleSeconds_; }
    const std::vector<EconomySample>& Samples() const { return samples_; }
    const std::vector<CourseVisit>& Visits() const { return visits_; }
    const std::vector<std::string>& HazardKinds() const { return kinds_; }
    const std::vector<uint64_t>& MemorySamples() const { return rss_; }
    // Physics steps that met a non-finite value, in every scene so far, plus frames the wallet was not
    // finite.
    uint64_t NonFiniteValues() const {
        return physicsNonFiniteBefore_ + physicsNonFiniteHere_ + walletNonFinite_;
    }
    uint64_t WalletNonFiniteFrames() const { return walletNonFinite_; }
    // The longest game time between two run ends (or from a course's opening to its first run end, or to
    // now for the run still going) in a scene with a figure, and the game time at which it ended.
    double LongestCycleSeconds() const { return longestCycle_; }
    double LongestCycleEndedAt() const { return longestCycleEndedAt_; }
    const SaveChecks& Saves() const { return saves_; }
    double StartedAt() const { return startedAt_; }

  private:
    void OpenScene(int scene, double now);
    void CloseVisit(double now);
    void RunEnded();
    void HazardBought(const std::string& kind);
    void MoneyChanged(float amount);
    void AdvanceIncome(double now);
    double IncomeLastMinute(double now);
    void NoteCycle(double now);
    void NoteMachines();
    void TakeSample(double now);
    CourseVisit* OpenVisit();

    double sampleSeconds_ = kFinestSampleSeconds;
    double startedAt_ = -1.0;
    double nextSample_ = 0.0;
    double nextMinute_ = 0.0;
    int scene_ = -2;
    bool figureHere_ = false;
    double lastRunEnd_ = 0.0;
    double longestCycle_ = 0.0;
    double longestCycleEndedAt_ = 0.0;
    int runScore_ = 0;
    int lastRunScore_ = 0;
    int courseLevel_ = 0;
    uint64_t physicsNonFiniteBefore_ = 0;
    uint64_t physicsNonFiniteHere_ = 0;
    uint64_t walletNonFinite_ = 0;
    // Money earned in each of the last sixty game seconds, by second.
    std::array<double, 60> incomeBySecond_{};
    int64_t incomeSecond_ = 0;
    SaveChecks saves_;
    // The save file as last seen: its change time and size, so a new write shows.
    int64_t saveStamp_ = -1;
    int64_t saveSize_ = -1;
    std::vector<EconomySample> samples_;
    std::vector<CourseVisit> visits_;
    std::vector<std::string> kinds_;
    std::vector<uint64_t> rss_;
};

// Makes the kept object with the recorder, planned for `plannedSeconds` of game time.
AutoplayRecorder& StartAutoplayRecorder(double plannedSeconds);

}  // namespace content
