// AnalyticsQueue: the analytics events waiting to be written — fixed-size records in a ring sized once.
//
// Recording an event copies its texts into a record slot, so a frame that reports events allocates
// nothing. A full ring gives up its oldest record for the new one and counts it as dropped. Texts longer
// than their slot are refused by the caller before they get here (see Fits). Depends on Analytics.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/services/Analytics.h"

namespace ty {

template <size_t N>
class FixedText {
  public:
    static constexpr size_t kCapacity = N;
    static bool Fits(std::string_view text) { return text.size() <= N; }
    // Keeps at most N characters (callers check Fits first).
    void Assign(std::string_view text) {
        length_ = text.size() < N ? text.size() : N;
        for (size_t i = 0; i < length_; ++i)
            chars_[i] = text[i];
    }
    std::string_view View() const { return {chars_.data(), length_}; }

  private:
    std::array<char, N> chars_{};
    size_t length_ = 0;
};

struct AnalyticsRecord {
    // A design id of 5 parts of 32 characters and its 4 colons fits.
    static constexpr size_t kIdLength = 168;
    static constexpr size_t kFieldLength = 64;
    using IdText = FixedText<kIdLength>;
    using FieldText = FixedText<kFieldLength>;

    AnalyticsKind kind = AnalyticsKind::Design;
    ProgressStatus status = ProgressStatus::Start;
    bool hasNumber = false;
    int64_t number = 0;  // a progress event's score, a business event's amount in cents
    uint64_t sequence = 0;
    double gameSeconds = 0.0;
    int64_t wallMilliseconds = 0;  // since the Unix epoch
    // Design: the identifier. Progress: the progression name. Business: the item id.
    IdText id;
    // Progress: the level text. Business: currency, item type, cart type.
    std::array<FieldText, 3> fields;
};

class AnalyticsQueue {
  public:
    explicit AnalyticsQueue(size_t capacity);

    // The slot for a new record, cleared; when the ring is full it is the oldest one's, which is dropped.
    AnalyticsRecord& Push(bool& droppedOldest);
    const AnalyticsRecord& Oldest(size_t skip = 0) const;
    void PopOldest(size_t count);

    size_t Size() const { return size_; }
    size_t Capacity() const { return records_.size(); }
    bool Empty() const { return size_ == 0; }

  private:
    std::vector<AnalyticsRecord> records_;
    size_t head_ = 0;  // the oldest record
    size_t size_ = 0;
};

}  // namespace ty
