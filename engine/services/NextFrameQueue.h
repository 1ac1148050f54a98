// NextFrameQueue: answers a local service keeps until the frame after the one that asked, so a caller never
// hears back inside its own call — as it would not from a real service.
//
// Answers that a delivered answer asks for wait for a later frame. The two lists swap instead of growing,
// so once they have their size, queuing and delivering allocate nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Time.h"

namespace ty {

template <typename Answer>
class NextFrameQueue {
  public:
    void Reserve(size_t count) {
        pending_.reserve(count);
        delivering_.reserve(count);
    }
    // Delivered at the first DeliverDue of a later frame than `askedInFrame` (0: at the next one).
    void Add(Answer answer, uint64_t askedInFrame = Time::FrameIndex()) {
        pending_.push_back({std::move(answer), askedInFrame});
    }
    // Calls `deliver(answer)` for every answer that has waited a frame, in the order they were added.
    template <typename Deliver>
    void DeliverDue(Deliver&& deliver) {
        if (pending_.empty())
            return;
        delivering_.swap(pending_);
        const uint64_t frame = Time::FrameIndex();
        for (Entry& e : delivering_) {
            if (e.askedInFrame < frame)
                deliver(e.answer);
            else
                pending_.push_back(std::move(e));
        }
        delivering_.clear();
    }
    size_t Size() const { return pending_.size(); }

  private:
    struct Entry {
        Answer answer;
        uint64_t askedInFrame;
    };
    std::vector<Entry> pending_;
    std::vector<Entry> delivering_;
};

}  // namespace ty
