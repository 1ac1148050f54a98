// SimulatedAdNetwork: an ad network that runs entirely inside the game — no outside code, nothing sent
// anywhere — so the advertising flow can be played and tested on a desktop.
//
// It starts `startSeconds` after it is made. A load takes `loadSeconds` and is filled with the chance
// `fillRate` (a seeded random stream, so a run repeats exactly); a show fails with the chance
// `showFailRate`, and always when nothing of that kind is ready. Rewarded videos are kept loaded by the
// network itself, as mediation does: one is asked for when it starts and after each show, and again
// `loadSeconds` after a load that came back empty. Interstitials load only when asked.
//
// A shown ad is a full-screen panel (built by the options' showPanel; without one it is only logged)
// counting `lengthSeconds` down in real time, since the game's time stands still behind it: opening sets
// the time scale to 0, closing back to 1. A rewarded video grants its reward the moment its count-down
// ends; closed earlier it grants none. An interstitial can be closed once its count-down has ended. A
// panel nobody closes closes itself `closeUnattendedSeconds` after its count-down (0: never), so an
// unattended run goes on. A panel taken away by a scene load counts as closed. Depends on AdNetwork,
// Random, Time and Log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/services/AdNetwork.h"

namespace ty {

class SceneObject;
class SimulatedAdNetwork;

struct SimulatedAdSettings {
    float loadSeconds = 2.0f;
    float fillRate = 1.0f;      // 0..1: share of loads that bring an ad
    float showFailRate = 0.0f;  // 0..1: share of shows of a ready ad that fail
    float lengthSeconds = 5.0f;
};

// Builds the panel of the ad being shown and returns its root (empty when none could be built). The panel
// reads the network's SecondsLeft / CanClose and calls Close for its close control.
using AdPanelBuilder = std::function<Ref<SceneObject>(SimulatedAdNetwork& network, AdKind kind)>;

struct SimulatedAdNetworkOptions {
    float startSeconds = 1.0f;
    SimulatedAdSettings interstitial{2.0f, 1.0f, 0.0f, 5.0f};
    SimulatedAdSettings rewarded{2.0f, 1.0f, 0.0f, 15.0f};
    float closeUnattendedSeconds = 5.0f;
    uint64_t seed = 1;
    AdPanelBuilder showPanel;
};

class SimulatedAdNetwork final : public AdNetwork {
  public:
    explicit SimulatedAdNetwork(SimulatedAdNetworkOptions options = {});
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    bool IsInitialized() const override { return initialized_; }
    void Load(AdKind kind) override;
    bool IsReady(AdKind kind) const override;
    void Show(AdKind kind) override;
    bool IsShowing() const override { return showing_.open; }
    void SetConsent(bool consent) override { consent_ = consent; }
    void SetMetaData(std::string_view key, std::string_view value) override;
    void OpenTestSuite() override;
    void Update() override;

    // The panel's close control. False (nothing happens) while an interstitial still counts down.
    bool Close();
    bool CanClose() const;
    // The open ad's kind and its count-down; 0 when it has ended or nothing is open.
    AdKind ShowingKind() const { return showing_.kind; }
    float SecondsLeft() const;
    bool RewardGranted() const { return showing_.rewarded; }

    // What the network was told, for tests and the test suite's report.
    int LoadRequests(AdKind kind) const { return Slot(kind).loadRequests; }
    int ShowRequests(AdKind kind) const { return Slot(kind).showRequests; }
    bool Consent() const { return consent_; }
    // The value last set for `key`; empty when never set.
    std::string MetaData(std::string_view key) const;
    SimulatedAdSettings& Settings(AdKind kind) { return Slot(kind).settings; }

  private:
    struct KindSlot {
        SimulatedAdSettings settings;
        bool loading = false;
        bool ready = false;
        bool loadAfterStart = false;
        float loadLeft = 0.0f;
        int loadRequests = 0;
        int showRequests = 0;
    };
    struct Showing {
        bool open = false;
        bool opening = false;  // asked for, opens at the next step
        AdKind kind = AdKind::Interstitial;
        float elapsed = 0.0f;
        bool rewarded = false;
        bool hadPanel = false;
        Ref<SceneObject> panel;
    };

    KindSlot& Slot(AdKind kind) { return kind == AdKind::Interstitial ? interstitial_ : rewarded_; }
    const KindSlot& Slot(AdKind kind) const {
        return kind == AdKind::Interstitial ? interstitial_ : rewarded_;
    }
    bool Chance(float share);
    void StartLoad(AdKind kind);
    void StepLoad(AdKind kind, float seconds);
    void Open();
    void StepShowing(float seconds);
    void Finish();

    SimulatedAdNetworkOptions options_;
    Random random_;
    KindSlot interstitial_;
    KindSlot rewarded_;
    Showing showing_;
    std::vector<AdKind> failedShows_;
    std::vector<std::pair<std::string, std::string>> metaData_;
    float startLeft_ = 0.0f;
    bool initialized_ = false;
    bool consent_ = false;
};

}  // namespace ty
