/*
 * Runs a review flow in two steps: a request opens a ticket, and a launch spends it to show one
 * prompt. Answer ends the flow when the player responds, and Update ends it when the prompt
 * disappears by itself. Callbacks go through pending_, so none runs inside the call that caused
 * it.
 */
#include "engine/services/LocalReviewService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace ty {

LocalReviewService::LocalReviewService(LocalReviewOptions options) : options_(std::move(options)) {}

void LocalReviewService::Later(std::function<void()> deliver) {
    pending_.Add(std::move(deliver));
}

void LocalReviewService::RequestReviewFlow(ReviewRequestDone done) {
    ++requests_;
    ReviewAnswer answer;
    if (options_.failRequests) {
        answer.error = "the review flow could not be requested (told to fail requests)";
    } else {
        // Ids start at 1, so a default ReviewTicket, whose id is 0, never matches an open one.
        answer.ticket.id = nextTicket_++;
        openTickets_.push_back(answer.ticket.id);
    }
    if (done)
        Later([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

void LocalReviewService::LaunchReviewFlow(ReviewTicket ticket, ReviewFlowDone done) {
    auto fail = [&](std::string error) {
        Log::Warning("review: the prompt is not shown: {}", error);
        if (done)
            Later([done = std::move(done), error = std::move(error)] { done(error); });
    };
    const auto open = std::find(openTickets_.begin(), openTickets_.end(), ticket.id);
    if (open == openTickets_.end())
        return fail("the ticket was not handed out by a request, or was used already");
    if (promptOpen_)
        return fail("a review prompt is showing already");
    if (!options_.showPrompt)
        return fail("no prompt builder is installed");
    // Spent before the builder runs, so a launch whose prompt cannot be built still uses up its
    // ticket.
    openTickets_.erase(open);
    ReviewPromptRequest request;
    request.answer = [this](bool rated) { Answer(rated); };
    prompt_ = options_.showPrompt(request);
    if (!prompt_)
        return fail("the prompt could not be built (no interface?)");
    ++promptsShown_;
    promptOpen_ = true;
    promptDone_ = std::move(done);
}

void LocalReviewService::Answer(bool rated) {
    if (!promptOpen_)
        return;
    // Cleared before the prompt is destroyed, so Update does not also count it as unanswered and a
    // second answer returns early.
    promptOpen_ = false;
    if (rated)
        ++ratings_;
    Log::Info("review: the player {}", rated ? "chose to rate the game" : "closed the prompt without rating");
    if (prompt_)
        Destroy(*prompt_);
    prompt_ = {};
    if (promptDone_)
        Later([done = std::move(promptDone_)] { done(std::nullopt); });
    promptDone_ = nullptr;
}

void LocalReviewService::Update() {
    // An open flow with an empty prompt_ means the object went away without Answer; the flow then
    // ends with no error, as after a normal close.
    if (promptOpen_ && !prompt_) {
        promptOpen_ = false;
        Log::Debug("review: the prompt went away unanswered");
        if (promptDone_)
            Later([done = std::move(promptDone_)] { done(std::nullopt); });
        promptDone_ = nullptr;
    }
    pending_.DeliverDue([](std::function<void()>& deliver) { deliver(); });
}

}  // namespace ty
