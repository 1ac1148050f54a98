/*
 * Keeps records in a ring that starts at head_ and wraps by modulo.
 */
#include "engine/services/AnalyticsQueue.h"

#include <algorithm>

namespace ty {

// At least one slot, since the modulo needs a nonzero size.
AnalyticsQueue::AnalyticsQueue(size_t capacity) : records_(std::max<size_t>(capacity, 1)) {}

AnalyticsRecord& AnalyticsQueue::Push(bool& droppedOldest) {
    droppedOldest = size_ == records_.size();
    size_t slot;
    if (droppedOldest) {
        slot = head_;
        head_ = (head_ + 1) % records_.size();
    } else {
        // With 4 slots, head_ 3 and size_ 2, the new record goes to slot 1.
        slot = (head_ + size_) % records_.size();
        ++size_;
    }
    records_[slot] = AnalyticsRecord{};
    return records_[slot];
}

const AnalyticsRecord& AnalyticsQueue::Oldest(size_t skip) const {
    return records_[(head_ + skip) % records_.size()];
}

void AnalyticsQueue::PopOldest(size_t count) {
    // Clamped so size_ cannot wrap below zero.
    count = std::min(count, size_);
    head_ = (head_ + count) % records_.size();
    size_ -= count;
}

}  // namespace ty
