/*
 * Plays an ad service with timers and a seeded random stream, all stepped from Update. Load and
 * Show only record what was asked; Update then runs the start delay, reports failed shows, steps
 * the loads, and opens or steps the current ad, in that order. Each kind has its own slot of load
 * state, while one showing_ record holds the ad on screen, so both kinds can load together but
 * only one can show. Results reach the game as events raised from Update, except that Closed also
 * comes straight out of a Close call.
 */
#include "engine/services/SimulatedAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace ty {

std::string_view AdKindName(AdKind kind) {
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded video";
}

// options_ is declared before random_, so it is already filled when the seed is read from it; keep
// that order in the class.
SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkOptions options)
    : options_(std::move(options)), random_(options_.seed) {
    // The slots keep their own copies, so changes made through Settings act on them and leave
    // options_ as given.
    interstitial_.settings = options_.interstitial;
    rewarded_.settings = options_.rewarded;
    startLeft_ = std::max(0.0f, options_.startSeconds);
    // Shows are asked for one at a time; a few places keep a burst of failures from growing the list.
    failedShows_.reserve(8);
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Only shares strictly between 0 and 1 draw from random_, so moving a rate from 1 to 0.5 also
// shifts the results of every later draw.
bool SimulatedAdNetwork::Chance(float share) {
    // The ends are certain: a fill rate of 1 always fills, a fail rate of 0 never fails.
    if (share <= 0.0f)
        return false;
    if (share >= 1.0f)
        return true;
    return random_.Value() < share;
}

void SimulatedAdNetwork::Load(AdKind kind) {
    KindSlot& slot = Slot(kind);
    ++slot.loadRequests;
    if (!initialized_) {
        // Kept for the start, as a real network queues what it is asked before it is up.
        slot.loadAfterStart = true;
        return;
    }
    // A request made while an ad is loading or waiting is counted but raises no event.
    if (slot.ready || slot.loading)
        return;
    StartLoad(kind);
}

// Only arms the timer. Even with loadSeconds 0 the result comes from StepLoad, so the load events
// are raised from Update.
void SimulatedAdNetwork::StartLoad(AdKind kind) {
    KindSlot& slot = Slot(kind);
    slot.loading = true;
    slot.loadLeft = std::max(0.0f, slot.settings.loadSeconds);
}

// False for both kinds while an ad is open or about to open, even if the slot holds a loaded one.
bool SimulatedAdNetwork::IsReady(AdKind kind) const {
    return initialized_ && Slot(kind).ready && !showing_.open && !showing_.opening;
}

void SimulatedAdNetwork::Show(AdKind kind) {
    KindSlot& slot = Slot(kind);
    ++slot.showRequests;
    // No random number is drawn when nothing is ready. A show that fails by chance leaves
    // slot.ready set, so the same ad can be asked for again.
    const bool fails = !IsReady(kind) || Chance(slot.settings.showFailRate);
    if (fails) {
        if (failedShows_.size() < failedShows_.capacity())
            failedShows_.push_back(kind);
        return;
    }
    // The ad is used up here, before it opens; a second Show before the next Update therefore
    // fails.
    slot.ready = false;
    showing_ = {};
    showing_.opening = true;
    showing_.kind = kind;
}

void SimulatedAdNetwork::SetMetaData(std::string_view key, std::string_view value) {
    for (auto& [k, v] : metaData_) {
        if (k == key) {
            v = value;
            return;
        }
    }
    metaData_.emplace_back(std::string(key), std::string(value));
}

std::string SimulatedAdNetwork::MetaData(std::string_view key) const {
    for (const auto& [k, v] : metaData_) {
        if (k == key)
            return v;
    }
    return {};
}

// Writes one log line and nothing more. It prints the raw ready flags, which stay set while
// another ad is showing, unlike IsReady.
void SimulatedAdNetwork::OpenTestSuite() {
    Log::Info(
        "ad network test suite: started {}, consent {}, interstitial {} ({} loads, {} shows), rewarded video "
        "{} ({} loads, {} shows)",
        initialized_ ? "yes" : "no", consent_ ? "given" : "not given",
        interstitial_.ready ? "ready" : "not ready", interstitial_.loadRequests, interstitial_.showRequests,
        rewarded_.ready ? "ready" : "not ready", rewarded_.loadRequests, rewarded_.showRequests);
}

bool SimulatedAdNetwork::CanClose() const {
    if (!showing_.open)
        return false;
    return showing_.kind == AdKind::RewardedVideo || SecondsLeft() <= 0.0f;
}

// Reads the length afresh on each call, so a change through Settings also moves the count-down of
// an open ad.
float SimulatedAdNetwork::SecondsLeft() const {
    if (!showing_.open)
        return 0.0f;
    return std::max(0.0f, Slot(showing_.kind).settings.lengthSeconds - showing_.elapsed);
}

bool SimulatedAdNetwork::Close() {
    if (!CanClose())
        return false;
    Finish();
    return true;
}

void SimulatedAdNetwork::Update() {
    // Real time is needed because Open sets the game's time scale to 0.
    const float seconds = Time::RealDelta();
    if (!initialized_) {
        startLeft_ -= seconds;
        // Nothing below runs until the start, so shows that failed before it are reported in the
        // Update that completes it.
        if (startLeft_ > 0.0f)
            return;
        initialized_ = true;
        Log::Info("ad network: started (simulated; nothing leaves this computer)");
        // initialized_ is already set, so a handler that calls Load starts a load at once.
        Initialized.Raise();
        StartLoad(AdKind::RewardedVideo);
        if (interstitial_.loadAfterStart)
            StartLoad(AdKind::Interstitial);
    }
    // Shows that could not happen are told now, never inside the call that asked.
    if (!failedShows_.empty()) {
        for (AdKind kind : failedShows_) {
            Log::Debug("ad network: the {} could not be shown", AdKindName(kind));
            ShowFailed.Raise(kind);
        }
        failedShows_.clear();
    }
    // Loads are stepped before the ad, so a Loaded handler that calls Show sees its ad open in
    // this same Update.
    StepLoad(AdKind::Interstitial, seconds);
    StepLoad(AdKind::RewardedVideo, seconds);
    if (showing_.opening)
        Open();
    else if (showing_.open)
        StepShowing(seconds);
}

void SimulatedAdNetwork::StepLoad(AdKind kind, float seconds) {
    KindSlot& slot = Slot(kind);
    if (!slot.loading)
        return;
    slot.loadLeft -= seconds;
    if (slot.loadLeft > 0.0f)
        return;
    // Cleared before the events, so a LoadFailed handler may call Load again and have it accepted.
    slot.loading = false;
    const bool filled = Chance(slot.settings.fillRate);
    if (filled) {
        slot.ready = true;
        Loaded.Raise(kind);
        return;
    }
    Log::Debug("ad network: no {} to fill the request", AdKindName(kind));
    LoadFailed.Raise(kind);
    // Rewarded videos are kept coming by the network itself.
    if (kind == AdKind::RewardedVideo)
        StartLoad(kind);
}

void SimulatedAdNetwork::Open() {
    // The flags are set before showPanel runs, because SecondsLeft and CanClose answer for a
    // closed ad until open is true.
    showing_.opening = false;
    showing_.open = true;
    showing_.elapsed = 0.0f;
    if (options_.showPanel) {
        showing_.panel = options_.showPanel(*this, showing_.kind);
        // Remembered apart from the Ref, so StepShowing can tell a panel that went away from one
        // that was never built.
        showing_.hadPanel = bool(showing_.panel);
    }
    if (!showing_.hadPanel)
        Log::Info("ad network: showing a {} of {} s (no panel to draw it on)", AdKindName(showing_.kind),
                  Slot(showing_.kind).settings.lengthSeconds);
    Time::SetScale(0.0f);
    Opened.Raise(showing_.kind);
}

void SimulatedAdNetwork::StepShowing(float seconds) {
    if (showing_.hadPanel && !showing_.panel) {
        // Its scene went away with it.
        Finish();
        return;
    }
    const float length = Slot(showing_.kind).settings.lengthSeconds;
    showing_.elapsed += seconds;
    // elapsed stays past length on later frames; the rewarded flag keeps the reward to one per
    // showing.
    if (showing_.kind == AdKind::RewardedVideo && !showing_.rewarded && showing_.elapsed >= length) {
        showing_.rewarded = true;
        RewardEarned.Raise();
    }
    // With the default rewarded settings this comes at 15 + 5 = 20 seconds. If a RewardEarned
    // handler has just closed the ad, elapsed is back at 0 and the ad is not finished twice.
    if (options_.closeUnattendedSeconds > 0.0f &&
        showing_.elapsed >= length + options_.closeUnattendedSeconds) {
        Log::Debug("ad network: nobody closed the {}; it closes itself", AdKindName(showing_.kind));
        Finish();
    }
}

// The kind is copied first because the reset wipes it. The record is cleared and time runs again
// before Closed is raised, so a handler may ask for the next show. That handler may also have
// started a load, hence the check before StartLoad.
void SimulatedAdNetwork::Finish() {
    const AdKind kind = showing_.kind;
    if (showing_.panel)
        Destroy(*showing_.panel);
    showing_ = {};
    Time::SetScale(1.0f);
    Closed.Raise(kind);
    if (kind == AdKind::RewardedVideo && !rewarded_.ready && !rewarded_.loading)
        StartLoad(kind);
}

}  // namespace ty
