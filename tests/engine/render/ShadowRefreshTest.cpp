#include "engine/render/ShadowRefresh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ty {
namespace {

// One digest per frame; the answer per frame as 'D' (drawn) or '.' (kept).
std::string Draws(ShadowRefresh& refresh, const std::vector<uint64_t>& digests, bool everyFrame) {
    std::string out;
    for (uint64_t d : digests)
        out += refresh.NeedsDrawing(d, everyFrame) ? 'D' : '.';
    return out;
}

TEST(ShadowRefreshTest, DrawsWhenWhatTheMapShowsChanged) {
    struct Case {
        const char* what;
        std::vector<uint64_t> digests;
        bool everyFrame;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"still scene: drawn once", {7, 7, 7, 7}, false, "D..."},
        {"still scene, every frame wanted: still drawn once", {7, 7, 7, 7}, true, "D..."},
        {"moving every frame: every second frame", {1, 2, 3, 4, 5, 6}, false, "D.D.D."},
        {"moving every frame, every frame wanted", {1, 2, 3, 4}, true, "DDDD"},
        // The change of frame 2 is caught up in frame 3, then the map matches again.
        {"one move then still", {1, 2, 2, 2, 2}, false, "D.D.."},
        {"a move right after a draw from stillness", {1, 1, 2, 2, 3, 3}, false, "D.D.D."},
        {"back to what was drawn: nothing to draw", {1, 2, 1, 1}, false, "D..."},
    };
    for (const Case& c : cases) {
        ShadowRefresh refresh;
        EXPECT_EQ(Draws(refresh, c.digests, c.everyFrame), c.expected) << c.what;
    }
}

TEST(ShadowRefreshTest, AForgottenMapIsDrawnAgainAtOnce) {
    ShadowRefresh refresh;
    EXPECT_EQ(Draws(refresh, {4, 4}, false), "D.");
    refresh.Forget();  // the map was made again at another size: its contents are gone
    EXPECT_EQ(Draws(refresh, {4, 4}, false), "D.");
    EXPECT_EQ(Draws(refresh, {5}, false), "D") << "a change after a kept frame is drawn at once";
    refresh.Forget();
    EXPECT_EQ(Draws(refresh, {6}, false), "D") << "even right after a draw";
}

TEST(ShadowRefreshTest, DigestsTellPosesApart) {
    const float pose[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    float nudged[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    nudged[2] = std::nextafter(3.0f, 4.0f);  // the smallest move a float can make
    const float swapped[4] = {2.0f, 1.0f, 3.0f, 4.0f};
    const uint64_t base = MixDigest(kDigestSeed, pose, sizeof pose);
    EXPECT_EQ(base, MixDigest(kDigestSeed, pose, sizeof pose));
    EXPECT_NE(base, MixDigest(kDigestSeed, nudged, sizeof nudged));
    EXPECT_NE(base, MixDigest(kDigestSeed, swapped, sizeof swapped)) << "order matters";
    EXPECT_NE(base, MixDigest(kDigestSeed, pose, 3 * sizeof(float))) << "a caster fewer";
    const unsigned char tail[5] = {1, 2, 3, 4, 5}, otherTail[5] = {1, 2, 3, 4, 6};
    EXPECT_NE(MixDigest(kDigestSeed, tail, 5), MixDigest(kDigestSeed, otherTail, 5));
}

}  // namespace
}  // namespace ty
