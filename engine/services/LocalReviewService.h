// LocalReviewService: the desktop's review prompt — a panel in the game's interface that asks for a
// rating, built by options.showPrompt (the game's is content/ReviewPrompt).
//
// A request is answered in the next frame with a new ticket, or with an error while `failRequests` is set
// (for tests and rehearsals). Launching shows the prompt once per ticket: an unknown or used ticket, a
// second prompt while one is up, or a missing builder end the flow at once (next frame) with an error.
// The prompt's answer (rated or not) closes it and ends the flow; a prompt that goes away unanswered (its
// scene unloaded) ends it too. Depends on Ref, Time, Log and ReviewService — not on the interface.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/NextFrameQueue.h"
#include "engine/services/ReviewService.h"

namespace ty {

class SceneObject;

// What the prompt is given: `answer(rated)` closes it and ends the flow (once; later calls do nothing).
struct ReviewPromptRequest {
    std::function<void(bool rated)> answer;
};

using ReviewPromptBuilder = std::function<Ref<SceneObject>(const ReviewPromptRequest& request)>;

struct LocalReviewOptions {
    bool failRequests = false;
    ReviewPromptBuilder showPrompt;
};

class LocalReviewService final : public ReviewService {
  public:
    explicit LocalReviewService(LocalReviewOptions options = {});

    void RequestReviewFlow(ReviewRequestDone done) override;
    void LaunchReviewFlow(ReviewTicket ticket, ReviewFlowDone done) override;
    void Update() override;

    void SetFailRequests(bool fail) { options_.failRequests = fail; }
    bool IsPromptShowing() const { return bool(prompt_); }
    int Requests() const { return requests_; }
    int PromptsShown() const { return promptsShown_; }
    int Ratings() const { return ratings_; }

  private:
    void Later(std::function<void()> deliver);
    void Answer(bool rated);

    LocalReviewOptions options_;
    std::vector<uint64_t> openTickets_;
    uint64_t nextTicket_ = 1;
    Ref<SceneObject> prompt_;
    ReviewFlowDone promptDone_;
    bool promptOpen_ = false;
    NextFrameQueue<std::function<void()>> pending_;
    int requests_ = 0;
    int promptsShown_ = 0;
    int ratings_ = 0;
};

}  // namespace ty
