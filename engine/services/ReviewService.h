// ReviewService: the store's in-game review — asking whether a review can be offered now, and offering it.
//
// The game first requests a review flow; the answer comes in a later frame, on the main thread, with an
// error text when no review can be offered (then nothing else changed, and a later request may work) or
// with the flow's ticket. Launching the flow with that ticket shows the store's review prompt; its
// callback runs once the prompt has closed, with an error text when it could not be shown. Whether the
// player rated is the store's business: the game is never told. A ticket launches one prompt.
// LocalReviewService (LocalReviewService.h) is the desktop's. Depends on Service.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/services/Service.h"

namespace ty {

// What a successful request hands back, for launching the prompt.
struct ReviewTicket {
    uint64_t id = 0;
};

struct ReviewAnswer {
    std::optional<std::string> error;  // empty when the flow may start
    ReviewTicket ticket;
};

using ReviewRequestDone = std::function<void(const ReviewAnswer& answer)>;
using ReviewFlowDone = std::function<void(std::optional<std::string> error)>;

class ReviewService : public Service {
  public:
    virtual void RequestReviewFlow(ReviewRequestDone done) = 0;
    virtual void LaunchReviewFlow(ReviewTicket ticket, ReviewFlowDone done) = 0;
};

}  // namespace ty
