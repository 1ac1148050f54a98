// Whole objects are left out only when their bounding sphere lies outside a camera's frustum or the sun's
// shadow box.
#include "engine/render/ViewVolume.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace ty {
namespace {

struct Case {
    const char* what;
    Vec3 centre;
    float radius;
    bool mayBeSeen;
};

// A camera at the origin looking down -z, 60° field of view, square, seeing from 1 to 100.
TEST(ViewVolumeTest, PerspectiveFrustum) {
    const Mat4 vp = glm::perspective(glm::radians(60.0f), 1.0f, 1.0f, 100.0f) *
                    glm::lookAt(Vec3(0), Vec3(0, 0, -1), Vec3(0, 1, 0));
    const ViewVolume volume(vp);
    const Case cases[] = {
        {"straight ahead", {0, 0, -10}, 0.5f, true},
        {"behind the camera", {0, 0, 10}, 0.5f, false},
        {"behind, but big enough to reach in front", {0, 0, 1.5f}, 3.0f, true},
        {"beyond the far plane", {0, 0, -102}, 1.0f, false},
        {"straddling the far plane", {0, 0, -100.5f}, 1.0f, true},
        {"off to the right (tan 30° · 10 ≈ 5.8)", {7, 0, -10}, 0.5f, false},
        {"just touching the right edge", {6.2f, 0, -10}, 0.5f, true},
        {"far above", {0, 20, -10}, 1.0f, false},
        {"nearer than the near plane", {0, 0, -0.2f}, 0.1f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(volume.MayContain(c.centre, c.radius), c.mayBeSeen) << c.what;
}

// The sun's box: an orthographic projection along -y from 10 m up, 4 m either side, 0.1–20 m deep.
TEST(ViewVolumeTest, OrthographicShadowBox) {
    const Mat4 vp = glm::ortho(-4.0f, 4.0f, -4.0f, 4.0f, 0.1f, 20.0f) *
                    glm::lookAt(Vec3(0, 10, 0), Vec3(0, 0, 0), Vec3(0, 0, 1));
    const ViewVolume volume(vp);
    const Case cases[] = {
        {"on the ground in the middle", {0, 0, 0}, 0.5f, true},
        {"beside the box", {6, 0, 0}, 1.0f, false},
        {"overlapping the box's side", {4.5f, 0, 0}, 1.0f, true},
        {"below the box's floor", {0, -12, 0}, 1.0f, false},
        {"above the sun's eye", {0, 11, 0}, 0.5f, false},
        {"in front, along the other axis", {0, 0, 3.9f}, 0.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(volume.MayContain(c.centre, c.radius), c.mayBeSeen) << c.what;
}

TEST(ViewVolumeTest, UnsetOrDegenerateVolumesLeaveNothingOut) {
    const Vec3 far(1e6f, -1e6f, 1e6f);
    EXPECT_TRUE(ViewVolume().MayContain(far, 0.0f));
    EXPECT_TRUE(ViewVolume(Mat4(0.0f)).MayContain(far, 0.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(ViewVolume(Mat4(nan)).MayContain(far, 0.0f));
}

}  // namespace
}  // namespace ty
