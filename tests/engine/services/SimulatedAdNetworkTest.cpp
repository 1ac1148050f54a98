// The simulated ad network: loads that fill or not after their delay, shows that open, pause the game,
// count down in real time and close, the reward only for a video watched to its end, and events that
// never come inside the call that asked.
#include "engine/services/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/services/Service.h"
#include "support/EngineTest.h"

namespace {

using ty::AdKind;
using ty::SimulatedAdNetwork;
using ty::SimulatedAdNetworkOptions;

// Records the network's events in order of arrival, so tests can check both what came and when.
// Frames are a sixtieth of a second, so a delay of 1 s is 60 frames.
class SimulatedAdNetworkTest : public ty::testing::EngineTest {
  protected:
    // Must be called again after each Restart(), as the new engine has neither the network nor its
    // listeners, and the reference returned earlier is gone with the old one.
    SimulatedAdNetwork& Make(SimulatedAdNetworkOptions options) {
        ty::ServiceHub& hub = GetEngine().AddSystem<ty::ServiceHub>();
        SimulatedAdNetwork& network = hub.Emplace<ty::AdNetwork, SimulatedAdNetwork>(std::move(options));
        network.Loaded.Add(this, [this](AdKind k) { events_.push_back({"loaded", k}); });
        network.LoadFailed.Add(this, [this](AdKind k) { events_.push_back({"no fill", k}); });
        network.Opened.Add(this, [this](AdKind k) { events_.push_back({"opened", k}); });
        network.ShowFailed.Add(this, [this](AdKind k) { events_.push_back({"show failed", k}); });
        network.Closed.Add(this, [this](AdKind k) { events_.push_back({"closed", k}); });
        // This event carries no kind, so it is stored under the video kind; that is the kind to
        // count rewards by.
        network.RewardEarned.Add(this, [this] { events_.push_back({"reward", AdKind::RewardedVideo}); });
        return network;
    }
    int Count(const char* what, AdKind kind) const {
        int n = 0;
        for (const auto& e : events_)
            n += (e.what == what && e.kind == kind) ? 1 : 0;
        return n;
    }
    // Short, certain timings as a base: loads always fill and shows never fail until a test
    // changes a rate. The last number of each kind is its count-down.
    static SimulatedAdNetworkOptions Quick() {
        SimulatedAdNetworkOptions o;
        o.startSeconds = 0.5f;
        o.interstitial = {1.0f, 1.0f, 0.0f, 2.0f};
        o.rewarded = {1.0f, 1.0f, 0.0f, 3.0f};
        // At zero an ad does not close by itself, so tests decide when Close() comes.
        o.closeUnattendedSeconds = 0.0f;
        return o;
    }
    struct Seen {
        std::string what;
        AdKind kind;
    };
    std::vector<Seen> events_;
};

TEST_F(SimulatedAdNetworkTest, LoadsFillAfterTheirDelayAsOftenAsTheFillRateSays) {
    const struct {
        AdKind kind;
        float fillRate;
        bool ready;
        const char* event;
    } cases[] = {
        {AdKind::Interstitial, 1.0f, true, "loaded"},
        {AdKind::Interstitial, 0.0f, false, "no fill"},
        {AdKind::RewardedVideo, 1.0f, true, "loaded"},
        {AdKind::RewardedVideo, 0.0f, false, "no fill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind) * 10 + int(c.fillRate));
        Restart();
        // Events of the previous row would otherwise be counted in this one.
        events_.clear();
        SimulatedAdNetworkOptions options = Quick();
        options.interstitial.fillRate = options.rewarded.fillRate = c.fillRate;
        SimulatedAdNetwork& network = Make(options);
        // Asked before the network is up: kept for the start.
        network.Load(c.kind);
        // The start takes 0.5 s, or 30 frames, so frame 29 is the last one before it.
        RunFrames(29);
        EXPECT_FALSE(network.IsInitialized());
        RunFrames(1);
        ASSERT_TRUE(network.IsInitialized());
        RunFrames(55);
        EXPECT_FALSE(network.IsReady(c.kind)) << "a load takes its whole second";
        EXPECT_EQ(Count(c.event, c.kind), 0);
        // 55 and 6 make 61 frames since the start, one more than the second the load takes.
        RunFrames(6);
        EXPECT_EQ(network.IsReady(c.kind), c.ready);
        // The network also loads a video by itself when it starts, yet the video rows expect a
        // single event, so that load and the one asked for must not both answer.
        EXPECT_EQ(Count(c.event, c.kind), 1);
    }
}

TEST_F(SimulatedAdNetworkTest, TheSameSeedFillsTheSameLoads) {
    // Plays 64 loads on a fresh engine and returns which of them filled. Restarting matters, since
    // the random sequence has to begin again from the seed.
    auto fills = [this](uint64_t seed) {
        Restart();
        SimulatedAdNetworkOptions options = Quick();
        options.seed = seed;
        options.interstitial.fillRate = 0.5f;
        // With no delay a load is answered in the next frame, so one frame per try is enough.
        options.interstitial.loadSeconds = 0.0f;
        SimulatedAdNetwork& network = Make(options);
        RunFrames(31);
        std::vector<bool> filled;
        for (int i = 0; i < 64; ++i) {
            network.Load(AdKind::Interstitial);
            RunFrames(1);
            filled.push_back(network.IsReady(AdKind::Interstitial));
            // A filled ad has to be used up before the next try, or IsReady() would report the old
            // ad and not the new draw.
            if (filled.back()) {
                network.Show(AdKind::Interstitial);
                RunFrames(1);
                // 130 frames pass the interstitial's count-down of 2 s, or 120 frames; before that
                // Close() would be refused and the ad would stay up.
                RunFrames(130);
                network.Close();
            }
        }
        return filled;
    };
    const std::vector<bool> first = fills(7);
    EXPECT_EQ(fills(7), first);
    EXPECT_NE(fills(8), first);
    const auto count = std::count(first.begin(), first.end(), true);
    // A rate of one half should fill about 32 of 64. The wide range rules out a rate that is
    // ignored, and fixed seeds keep the result the same on each run.
    EXPECT_GT(count, 16);
    EXPECT_LT(count, 48);
}

TEST_F(SimulatedAdNetworkTest, AShowPausesTheGameAndOnlyAVideoWatchedToItsEndPays) {
    const struct {
        AdKind kind;
        float closeAfter;  // real seconds after opening; the count-down is 2 s (interstitial), 3 s (video)
        bool closes;
        int rewards;
    } cases[] = {
        {AdKind::RewardedVideo, 1.0f, true, 0},
        {AdKind::RewardedVideo, 3.1f, true, 1},
        {AdKind::Interstitial, 1.0f, false, 0},
        {AdKind::Interstitial, 2.1f, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind) * 100 + int(c.closeAfter * 10));
        Restart();
        events_.clear();
        SimulatedAdNetwork& network = Make(Quick());
        RunFrames(31);
        // Only the interstitial is asked for; the video is loaded by the network itself at its
        // start.
        network.Load(AdKind::Interstitial);
        RunFrames(61);
        ASSERT_TRUE(network.IsReady(c.kind));
        network.Show(c.kind);
        EXPECT_EQ(Count("opened", c.kind), 0) << "never inside the call that asked";
        RunFrames(1);
        EXPECT_TRUE(network.IsShowing());
        EXPECT_EQ(Count("opened", c.kind), 1);
        // Game time stands still while the ad is up, so its count-down has to run on real time or
        // it would never end.
        EXPECT_EQ(ty::Time::Scale(), 0.0f);
        // Opening uses up the loaded ad, so another show needs another load.
        EXPECT_FALSE(network.IsReady(c.kind));
        // 1.0 gives 60 frames, short of both count-downs; 2.1 and 3.1 end just past the 120 and
        // 180 frames they are meant for.
        RunFrames(int(c.closeAfter * 60.0f));
        EXPECT_EQ(network.Close(), c.closes);
        EXPECT_EQ(network.IsShowing(), !c.closes);
        EXPECT_EQ(Count("closed", c.kind), c.closes ? 1 : 0);
        // A refused Close() must leave the game paused as well, since the ad is still on the
        // screen.
        EXPECT_EQ(ty::Time::Scale(), c.closes ? 1.0f : 0.0f);
        EXPECT_EQ(Count("reward", AdKind::RewardedVideo), c.rewards);
    }
}

TEST_F(SimulatedAdNetworkTest, AShowWithNothingReadyOrAFailingShowFailsInTheNextStep) {
    const struct {
        float showFailRate;
        bool loadFirst;
    } cases[] = {{0.0f, false}, {1.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showFailRate);
        Restart();
        events_.clear();
        SimulatedAdNetworkOptions options = Quick();
        options.interstitial.showFailRate = c.showFailRate;
        SimulatedAdNetwork& network = Make(options);
        RunFrames(31);
        if (c.loadFirst) {
            network.Load(AdKind::Interstitial);
            RunFrames(61);
        }
        network.Show(AdKind::Interstitial);
        EXPECT_EQ(Count("show failed", AdKind::Interstitial), 0);
        RunFrames(1);
        EXPECT_EQ(Count("show failed", AdKind::Interstitial), 1);
        EXPECT_FALSE(network.IsShowing());
        // A show that fails must not leave the game paused, as no ad would be there to close and
        // resume it.
        EXPECT_EQ(ty::Time::Scale(), 1.0f);
    }
}

TEST_F(SimulatedAdNetworkTest, AnUnattendedAdClosesItselfAndVideosKeepComing) {
    SimulatedAdNetworkOptions options = Quick();
    options.closeUnattendedSeconds = 2.0f;
    SimulatedAdNetwork& network = Make(options);
    // 31 frames cover the start and 61 the load that begins with it.
    RunFrames(31 + 61);
    ASSERT_TRUE(network.IsReady(AdKind::RewardedVideo)) << "a video is loaded when the network starts";
    network.Show(AdKind::RewardedVideo);
    // One frame to open, 180 for the count-down of 3 s and one to spare. The reward is paid at
    // this point, while the ad is still open.
    RunFrames(1 + 3 * 60 + 1);
    EXPECT_TRUE(network.IsShowing());
    EXPECT_EQ(Count("reward", AdKind::RewardedVideo), 1);
    // The 2 s of waiting begin when the count-down ends, not when the ad opens.
    RunFrames(2 * 60);
    EXPECT_FALSE(network.IsShowing());
    EXPECT_EQ(ty::Time::Scale(), 1.0f);
    RunFrames(61);
    EXPECT_TRUE(network.IsReady(AdKind::RewardedVideo)) << "the next video is asked for after a show";
}

TEST_F(SimulatedAdNetworkTest, APanelTakenAwayCountsAsClosed) {
    SimulatedAdNetworkOptions options = Quick();
    ty::Ref<ty::SceneObject> panel;
    // Hands the network a panel that the test also holds, so that it can be destroyed from
    // outside.
    options.showPanel = [&panel](SimulatedAdNetwork&, AdKind) {
        panel = &ty::SceneObject::Create("panel");
        return panel;
    };
    SimulatedAdNetwork& network = Make(options);
    RunFrames(31 + 61);
    network.Show(AdKind::RewardedVideo);
    RunFrames(1);
    ASSERT_TRUE(network.IsShowing());
    ASSERT_TRUE(panel);
    // Only a frame into a video of 3 s, so this is a close before the end and pays nothing.
    ty::Destroy(*panel);
    RunFrames(2);
    EXPECT_FALSE(network.IsShowing());
    EXPECT_EQ(Count("closed", AdKind::RewardedVideo), 1);
    EXPECT_EQ(Count("reward", AdKind::RewardedVideo), 0);
    // The pause must end with the panel; otherwise the game would stay frozen with no ad left to
    // close.
    EXPECT_EQ(ty::Time::Scale(), 1.0f);
}

}  // namespace
