// RatingOption: asks the store for a review once, and remembers that the player has been asked.
//
// ShowPopUp (through the game's facade) waits a second, requests a review flow and, when the store says a
// review may be offered, keeps its ticket, writes "hasRated" = 1 and shows the store's prompt with it.
// A refused request changes nothing, so a later ShowPopUp tries again; two ShowPopUp calls within the
// second make two requests, and a second prompt is refused by the store while the first is up. Once
// "hasRated" exists no request is made, and the next run starts without a RatingOption at all: the copy
// that wakes then destroys its object, as a second copy does. OpenURL and HideMenu are for the game's own
// rate and dismiss buttons. The live copy is Instance and is kept across scenes.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/ReviewService.h"

class RatingOption : public ty::Component {
  public:
    static inline ty::Ref<RatingOption> Instance;
    static constexpr const char* PopUpHasShown = "hasRated";
    static constexpr const char* kRateEvent = "RateUsClicked";
    static constexpr const char* kDismissEvent = "NotRated";
    static constexpr float kRequestDelaySeconds = 1.0f;

    // Configuration: the game's page in the store, opened by OpenURL (an http(s) address).
    std::string storePage;

    // The review service's client, taken when the component wakes (null without one).
    ty::ReviewService* _reviewManager = nullptr;
    // What the last successful request handed back.
    std::optional<ty::ReviewTicket> _playReviewInfo;

    void OnWake() override;

    void ShowPopUp();
    // The rate button: "hasRated" = 1, the store page, the analytics event.
    void OpenURL();
    // The dismiss button: the analytics event only.
    void HideMenu();

  private:
    ty::Routine RequestReview();
};
