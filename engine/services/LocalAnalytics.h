// LocalAnalytics: an analytics service that keeps every event as one JSON line in a file of the player's
// data folder (AnalyticsLine shows a line), rotated by size (AnalyticsFile).
//
// Recording never touches the file: the event goes into a ring of fixed-size records sized when the
// service is made (AnalyticsQueue), so a frame that reports allocates nothing. The ring is written out
// when the game pauses, quits or loads a scene, when the service goes away, every `flushSeconds` of real
// time, and as soon as it is half full. A full ring drops its oldest event; drops are counted and said
// once in the log. A file that cannot be written is said once in the log as an error; its events wait in
// the ring and the file is tried again at the next pause, quit or scene load (never every frame), and the
// game goes on either way. The service refuses, with a warning, events before Start, design ids the real
// service would reject, and texts longer than a record holds. Depends on Files, Log, Time and Analytics.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsFile.h"
#include "engine/services/AnalyticsQueue.h"

namespace ty {

struct LocalAnalyticsOptions {
    std::filesystem::path folder;  // the data folder's "analytics" when empty
    std::string fileName = "events.jsonl";
    size_t maxFileBytes = size_t(1) << 20;
    size_t queueCapacity = 256;
    double flushSeconds = 5.0;  // real time
};

class LocalAnalytics final : public Analytics {
  public:
    explicit LocalAnalytics(LocalAnalyticsOptions options = {});
    ~LocalAnalytics() override;

    void Start() override;
    bool IsStarted() const override { return started_; }
    void SetSending(bool sending) override;
    bool IsSending() const override { return sending_; }

    void RecordDesignEvent(std::string_view id) override;
    void RecordProgressEvent(ProgressStatus status, std::string_view name, std::string_view level,
                             std::optional<int> score) override;
    void RecordBusinessEvent(std::string_view currency, int amountCents, std::string_view itemType,
                             std::string_view itemId, std::string_view cartType) override;

    void Update() override;
    void AppPause(bool paused) override;
    void AppQuit() override;
    void SceneUnloading() override;

    // Writes every waiting event; false when the file could not take them (they keep waiting).
    bool Flush();

    const std::filesystem::path& File() const { return file_.Path(); }
    const std::filesystem::path& OldFile() const { return file_.OldPath(); }
    const LocalAnalyticsOptions& Options() const { return options_; }
    size_t Waiting() const { return queue_.Size(); }
    uint64_t Recorded() const { return recorded_; }
    uint64_t Written() const { return written_; }
    uint64_t Dropped() const { return dropped_; }
    uint64_t Refused() const { return refused_; }
    uint64_t Unsent() const { return unsent_; }
    uint64_t Flushes() const { return flushes_; }

  private:
    // False (and a warning) before Start.
    bool Accepts(std::string_view kind, std::string_view id);
    bool Refused(std::string_view kind, std::string_view id, std::string_view why);
    // The slot for a new event, or null while sending is off.
    AnalyticsRecord* Begin(AnalyticsKind kind);
    bool WriteBatch(size_t& records);
    bool FlushNow(bool retryBrokenFile);
    static std::filesystem::path FilePath(const LocalAnalyticsOptions& options);

    LocalAnalyticsOptions options_;
    AnalyticsQueue queue_;
    AnalyticsFile file_;
    std::vector<char> batch_;  // lines waiting for one write, sized once
    size_t batchLength_ = 0;
    double lastFlush_ = 0.0;
    bool started_ = false;
    bool sending_ = false;
    bool fileBroken_ = false;
    bool dropSaid_ = false;
    uint64_t sequence_ = 0;
    uint64_t recorded_ = 0;
    uint64_t written_ = 0;
    uint64_t dropped_ = 0;
    uint64_t refused_ = 0;
    uint64_t unsent_ = 0;
    uint64_t flushes_ = 0;
};

}  // namespace ty
