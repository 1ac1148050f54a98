/*
 * Collects analytics events in a memory queue and writes them as lines to a file in batches. Each
 * Record method checks its input, takes a slot from Begin and fills it in; FlushNow later formats
 * the waiting records, oldest first, and WriteBatch appends them. A record leaves the queue only
 * after its append succeeded, so a failed write keeps it waiting. `fileBroken_` stops Update from
 * trying a failing file again, while pause, quit, scene unloading, Flush and the destructor do
 * retry it.
 */
#include "engine/services/LocalAnalytics.h"

#include <chrono>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AnalyticsLine.h"

namespace ty {

namespace {
// One write takes this many bytes of lines at most.
constexpr size_t kBatchBytes = size_t(64) << 10;

int64_t WallMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
// Without an engine time stands at 0, so the flush interval never passes and Update writes only
// once the queue is half full.
double RealNow() {
    return Engine::HasCurrent() ? Time::RealNowPrecise() : 0.0;
}
}  // namespace

std::filesystem::path LocalAnalytics::FilePath(const LocalAnalyticsOptions& options) {
    std::filesystem::path folder = options.folder;
    if (folder.empty())
        folder =
            (Engine::HasCurrent() ? Engine::Current().DataFolder() : std::filesystem::path()) / "analytics";
    return folder / options.fileName;
}

// `file_` and the queue are built from `options_`, which therefore has to stay declared before
// them.
LocalAnalytics::LocalAnalytics(LocalAnalyticsOptions options)
    : options_(std::move(options)),
      queue_(options_.queueCapacity),
      file_(FilePath(options_), options_.maxFileBytes),
      batch_(kBatchBytes) {
    lastFlush_ = RealNow();
}

LocalAnalytics::~LocalAnalytics() {
    if (!FlushNow(true) && !queue_.Empty())
        Log::Warning("analytics: {} events could not be written to '{}' and are lost", queue_.Size(),
                     file_.Path().string());
}

// The service counts as started even when the file cannot be opened; events are then accepted and
// wait in the queue.
void LocalAnalytics::Start() {
    if (started_)
        return;
    started_ = true;
    if (file_.EnsureOpen()) {
        Log::Debug("analytics: events are kept in '{}'", file_.Path().string());
    } else {
        fileBroken_ = true;
        Log::Error(
            "analytics: the events file '{}' cannot be written: {}; events wait in memory and the file is "
            "tried again at the next pause, quit or scene load",
            file_.Path().string(), file_.Problem());
    }
}

// Affects new events only: those already queued are still written after sending is switched off.
void LocalAnalytics::SetSending(bool sending) {
    if (sending != sending_)
        Log::Debug("analytics: sending switched {}", sending ? "on" : "off");
    sending_ = sending;
}

// Hands out the queue slot itself, already stamped, for the caller to fill in at once. Unsent
// events use no sequence number, but dropped ones did, so a gap in the written numbers shows a
// loss.
AnalyticsRecord* LocalAnalytics::Begin(AnalyticsKind kind) {
    if (!sending_) {
        ++unsent_;
        return nullptr;
    }
    bool droppedOldest = false;
    AnalyticsRecord& record = queue_.Push(droppedOldest);
    if (droppedOldest) {
        ++dropped_;
        if (!dropSaid_) {
            dropSaid_ = true;
            Log::Warning(
                "analytics: {} events are waiting to be written, as many as the queue holds; the oldest are "
                "dropped from now on (said once; Dropped() counts them)",
                queue_.Capacity());
        }
    }
    record.kind = kind;
    record.sequence = ++sequence_;
    record.gameSeconds = Engine::HasCurrent() ? Time::NowPrecise() : 0.0;
    record.wallMilliseconds = WallMilliseconds();
    ++recorded_;
    return &record;
}

// Always returns false, so Accepts can return the refusal directly.
bool LocalAnalytics::Refused(std::string_view kind, std::string_view id, std::string_view why) {
    ++refused_;
    Log::Warning("analytics: {} event '{}' refused: {}", kind, id, why);
    return false;
}

bool LocalAnalytics::Accepts(std::string_view kind, std::string_view id) {
    if (started_)
        return true;
    return Refused(kind, id, "the service is not started yet; call Start() first");
}

void LocalAnalytics::RecordDesignEvent(std::string_view id) {
    if (!Accepts("design", id))
        return;
    // The answer is null for a good id, otherwise the reason for the warning. Ids are checked
    // before Begin, so a bad one is refused even while sending is off.
    if (const char* problem = DesignIdProblem(id)) {
        Refused("design", id, problem);
        return;
    }
    if (AnalyticsRecord* record = Begin(AnalyticsKind::Design))
        record->id.Assign(id);
}

void LocalAnalytics::RecordProgressEvent(ProgressStatus status, std::string_view name, std::string_view level,
                                         std::optional<int> score) {
    if (!Accepts("progress", name))
        return;
    // Checked before Begin, because a slot once taken is already part of the queue and would be
    // written half filled.
    if (!AnalyticsRecord::IdText::Fits(name) || !AnalyticsRecord::FieldText::Fits(level)) {
        Refused("progress", name, "its name or level text is longer than a record holds");
        return;
    }
    if (AnalyticsRecord* record = Begin(AnalyticsKind::Progress)) {
        record->status = status;
        record->id.Assign(name);
        record->fields[0].Assign(level);
        // Keeps a missing score apart from a score of 0; both store the number 0.
        record->hasNumber = score.has_value();
        record->number = score.value_or(0);
    }
}

void LocalAnalytics::RecordBusinessEvent(std::string_view currency, int amountCents,
                                         std::string_view itemType, std::string_view itemId,
                                         std::string_view cartType) {
    if (!Accepts("business", itemId))
        return;
    using Field = AnalyticsRecord::FieldText;
    if (!AnalyticsRecord::IdText::Fits(itemId) || !Field::Fits(currency) || !Field::Fits(itemType) ||
        !Field::Fits(cartType)) {
        Refused("business", itemId, "one of its texts is longer than a record holds");
        return;
    }
    if (AnalyticsRecord* record = Begin(AnalyticsKind::Business)) {
        record->id.Assign(itemId);
        record->fields[0].Assign(currency);
        record->fields[1].Assign(itemType);
        record->fields[2].Assign(cartType);
        record->hasNumber = true;
        record->number = amountCents;
    }
}

void LocalAnalytics::Update() {
    if (queue_.Empty())
        return;
    const double now = RealNow();
    // With the default options this writes at 128 waiting events (128 * 2 >= 256) or 5 seconds
    // after the last attempt.
    if (queue_.Size() * 2 >= queue_.Capacity() || now - lastFlush_ >= options_.flushSeconds)
        FlushNow(false);
}

void LocalAnalytics::AppPause(bool paused) {
    if (paused)
        FlushNow(true);
}

void LocalAnalytics::AppQuit() {
    FlushNow(true);
}

void LocalAnalytics::SceneUnloading() {
    FlushNow(true);
}

bool LocalAnalytics::Flush() {
    return FlushNow(true);
}

// Appends the batch and then removes its `records` oldest events from the queue. Both counts go
// back to 0, since the next waiting event is now at index 0. On failure nothing is removed.
bool LocalAnalytics::WriteBatch(size_t& records) {
    if (batchLength_ == 0)
        return true;
    if (!file_.Append(batch_.data(), batchLength_))
        return false;
    queue_.PopOldest(records);
    written_ += records;
    records = 0;
    batchLength_ = 0;
    return true;
}

// Writes everything that waits; true when the queue ends up empty. `retryBrokenFile` lets a call
// touch a file that failed before.
bool LocalAnalytics::FlushNow(bool retryBrokenFile) {
    // Set before any early return, so failed attempts also restart the interval.
    lastFlush_ = RealNow();
    if (queue_.Empty())
        return true;
    if (fileBroken_ && !retryBrokenFile)
        return false;
    ++flushes_;
    char line[kAnalyticsLineCapacity];
    size_t inBatch = 0;
    batchLength_ = 0;
    bool ok = true;
    // `inBatch` is both the number of events in the batch and the index of the next one to format.
    while (ok && inBatch < queue_.Size()) {
        const size_t n = FormatAnalyticsLine(queue_.Oldest(inBatch), line, sizeof line);
        // A line that does not fit sends the batch off first, then is formatted again for an empty
        // one. With 65400 bytes collected, a 200-byte line would make 65600, over the 65536 limit,
        // so the 65400 are written and the line starts the next batch.
        if (batchLength_ + n > batch_.size() || file_.WouldOverflow(batchLength_ + n)) {
            if (batchLength_ > 0) {
                ok = WriteBatch(inBatch);
                continue;
            }
            // The batch is empty here, so rotating cannot split it between two files. If rotation
            // fails, the line is still added rather than lost.
            if (file_.WouldOverflow(n) && !file_.Rotate())
                Log::Warning("analytics: the events file '{}' could not be rotated: {}",
                             file_.Path().string(), file_.Problem());
        }
        std::memcpy(batch_.data() + batchLength_, line, n);
        batchLength_ += n;
        ++inBatch;
    }
    // Writes the last, partly filled batch.
    ok = ok && WriteBatch(inBatch);
    // After a failure the formatted text is thrown away; its events are still queued and are
    // formatted afresh next time.
    batchLength_ = 0;
    if (!ok) {
        // Said only when the file goes from working to failing, not on each failed retry.
        if (!fileBroken_)
            Log::Error(
                "analytics: the events file '{}' cannot be written: {}; events wait in memory and the file "
                "is "
                "tried again at the next pause, quit or scene load",
                file_.Path().string(), file_.Problem());
        fileBroken_ = true;
        return false;
    }
    if (fileBroken_) {
        fileBroken_ = false;
        Log::Info("analytics: the events file '{}' takes events again", file_.Path().string());
    }
    return true;
}

}  // namespace ty
