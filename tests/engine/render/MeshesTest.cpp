/*
 * Checks the generated primitive meshes for sound data, outward winding, and the expected bounds
 * and volume. A parameterised test builds each Shape through its make function and runs the same
 * checks on it, with the volume left out for open surfaces. Two further tests cover what those
 * checks can't tell: which side the one-sided meshes face, and how the coil spring's blend shapes
 * change its height.
 */
#include "engine/render/Meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace ty {
namespace {

constexpr float kPi = 3.14159265f;

// Signed volume by the divergence theorem: positive and right only when the surface is closed and every
// triangle winds counter-clockwise seen from outside.
float SignedVolume(const Mesh& m) {
    // Each triangle forms a tetrahedron with the origin, of signed volume a·(b×c)/6; the parts
    // outside the solid cancel. The terms have mixed signs, so they are summed in double to limit
    // rounding loss.
    double v = 0.0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3& a = m.positions[m.indices[i]];
        const Vec3& b = m.positions[m.indices[i + 1]];
        const Vec3& c = m.positions[m.indices[i + 2]];
        v += double(glm::dot(a, glm::cross(b, c))) / 6.0;
    }
    return float(v);
}

struct Shape {
    const char* name;
    // A function rather than a finished mesh, so the mesh is built inside the test and not while
    // the tests are registered.
    std::function<MeshRef()> make;
    Vec3 boundsMin, boundsMax;
    float volume;  // < 0: open surface, not checked
};

class MeshesTest : public ::testing::TestWithParam<Shape> {};

TEST_P(MeshesTest, IsWellFormed) {
    const Shape& s = GetParam();
    MeshRef mesh = s.make();
    ASSERT_TRUE(mesh);
    const Mesh& m = *mesh;
    // These checks are fatal because the loops below use one index for positions and normals and
    // step through the indices in threes.
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_GT(m.TriangleCount(), 0u);
    for (uint32_t i : m.indices)
        ASSERT_LT(i, m.positions.size());
    for (const Vec3& n : m.normals)
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // Only the lower side is limited, with a little room for rounding; coordinates above 1 pass.
    for (const Vec2& uv : m.uvs) {
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_GE(uv.y, -1e-5f);
    }

    // Every triangle of real size faces the way its vertex normals say.
    int against = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // The cross product's length is twice the area, so this skips slivers whose direction
        // would be mostly rounding error.
        if (glm::length(face) < 1e-7f)
            continue;
        // The sum is left unnormalised because just the sign of the dot product counts.
        Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(face, n) <= 0.0f)
            ++against;
    }
    EXPECT_EQ(against, 0) << s.name << ": triangles wound against their normals";

    Bounds bounds = m.ComputeBounds();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(bounds.min[k], s.boundsMin[k], 1e-3f) << s.name << " min axis " << k;
        EXPECT_NEAR(bounds.max[k], s.boundsMax[k], 1e-3f) << s.name << " max axis " << k;
    }
    // Flat facets only approximate a round surface, hence the 3 % tolerance.
    if (s.volume > 0.0f) {
        EXPECT_NEAR(SignedVolume(m), s.volume, s.volume * 0.03f) << s.name;
    }
}

// Bounds and volumes follow from the arguments. The capsule is 2 high with radius 0.5, which
// leaves a cylinder of length 2 - 2·0.5 = 1 plus one whole sphere. The torus is 2π²·0.5·0.1². The
// name also becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshesTest,
    ::testing::Values(
        Shape{"Box",
              [] {
                  return Meshes::Box({1, 2, 3});
              },
              {-0.5f, -1, -1.5f},
              {0.5f, 1, 1.5f},
              6.0f},
        Shape{"Sphere", [] { return Meshes::Sphere(0.5f, 48, 32); }, Vec3(-0.5f), Vec3(0.5f),
              4.0f / 3.0f * kPi * 0.125f},
        Shape{"Capsule",
              [] { return Meshes::Capsule(0.5f, 2.0f, 48, 16); },
              {-0.5f, -1, -0.5f},
              {0.5f, 1, 0.5f},
              kPi * 0.25f * 1.0f + 4.0f / 3.0f * kPi * 0.125f},
        Shape{"Cylinder", [] { return Meshes::Cylinder(0.5f, 1.0f, 64); }, Vec3(-0.5f), Vec3(0.5f),
              kPi * 0.25f},
        Shape{"Cone", [] { return Meshes::Cone(0.5f, 1.0f, 64); }, Vec3(-0.5f), Vec3(0.5f),
              kPi * 0.25f / 3.0f},
        Shape{"Torus",
              [] { return Meshes::Torus(0.5f, 0.1f, 64, 24); },
              {-0.6f, -0.1f, -0.6f},
              {0.6f, 0.1f, 0.6f},
              2.0f * kPi* kPi * 0.5f * 0.01f},
        Shape{"Wedge",
              [] {
                  // Half of the 2 × 1 × 1 box around it, so the volume is 1.
                  return Meshes::Wedge({2, 1, 1});
              },
              {-1, -0.5f, -0.5f},
              {1, 0.5f, 0.5f},
              1.0f},
        Shape{"Disc", [] { return Meshes::Disc(0.5f, 32); }, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, -1.0f},
        Shape{"Plane",
              [] {
                  return Meshes::Plane({4, 2}, 3);
              },
              {-2, 0, -1},
              {2, 0, 1},
              -1.0f},
        Shape{"Quad",
              [] {
                  return Meshes::Quad({2, 1});
              },
              {-1, -0.5f, 0},
              {1, 0.5f, 0},
              -1.0f},
        Shape{"CoilSpring",
              [] { return Meshes::CoilSpring(0.3f, 0.04f, 0.5f, 5.0f); },
              {-0.34f, 0, -0.34f},
              {0.34f, 0.5f, 0.34f},
              -1.0f}),
    [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

TEST(MeshesOpenSurfaces, FaceTheirDocumentedSide) {
    // One-sided meshes must face the side that is drawn.
    struct Case {
        MeshRef mesh;
        Vec3 front;
    } cases[] = {{Meshes::Disc(), {0, 1, 0}}, {Meshes::Plane(), {0, 1, 0}}, {Meshes::Quad(), {0, 0, 1}}};
    for (const Case& c : cases) {
        const Mesh& m = *c.mesh;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                 d = m.positions[m.indices[i + 2]];
            // Uses the winding, not the stored normals. The comparison is strict, so a triangle
            // with no area fails here, although IsWellFormed skips it.
            EXPECT_GT(glm::dot(glm::cross(b - a, d - a), c.front), 0.0f) << m.name;
        }
    }
}

TEST(MeshesCoilSpring, ShapesSquashAndStretchTheHeight) {
    // The last two arguments are the heights that full Squash and full Stretch must reach, from a
    // rest height of 0.5.
    MeshRef coil = Meshes::CoilSpring(0.3f, 0.04f, 0.5f, 5.0f, 0.15f, 1.2f);
    ASSERT_EQ(coil->blendShapes.size(), 2u);
    EXPECT_EQ(coil->blendShapes[0].name, "Squash");
    EXPECT_EQ(coil->blendShapes[1].name, "Stretch");
    // Fatal, because heightAt reads positions and offsets with the same index.
    for (const BlendShape& s : coil->blendShapes)
        ASSERT_EQ(s.positionOffsets.size(), coil->positions.size());
    // Applies one shape by hand, without a renderer: position plus offset × weight / 100, then the
    // span from lowest to highest vertex.
    auto heightAt = [&](int shape, float weight) {
        float top = -1e9f, bottom = 1e9f;
        for (size_t i = 0; i < coil->positions.size(); ++i) {
            float y = coil->positions[i].y +
                      coil->blendShapes[size_t(shape)].positionOffsets[i].y * weight / 100.0f;
            top = std::max(top, y);
            bottom = std::min(bottom, y);
        }
        return top - bottom;
    };
    EXPECT_NEAR(heightAt(0, 0.0f), 0.5f, 1e-3f);
    EXPECT_NEAR(heightAt(0, 100.0f), 0.15f, 1e-3f);
    EXPECT_NEAR(heightAt(1, 100.0f), 1.2f, 1e-3f);
    // Halfway between rest and squashed: 0.5 - 0.5 · (0.5 - 0.15) = 0.325.
    EXPECT_NEAR(heightAt(0, 50.0f), 0.325f, 1e-3f);
}

}  // namespace
}  // namespace ty
