// Mesh: triangle geometry shared by rendering and mesh colliders.
//
// Positions, normals and texture coordinates per vertex; three indices per triangle, counter-clockwise
// seen from the front. Blend shapes hold per-vertex position offsets at full weight (100). Meshes are
// shared through MeshRef; a mesh that changes bumps its version so that GPU copies and colliders rebuild.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace ty {

struct BlendShape {
    std::string name;
    std::vector<Vec3> positionOffsets;  // one per vertex, at weight 100
    std::vector<Vec3> normalOffsets;    // empty, or one per vertex
};

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    std::vector<BlendShape> blendShapes;
    uint64_t version = 1;

    size_t TriangleCount() const { return indices.size() / 3; }
    Bounds ComputeBounds() const {
        Bounds b;
        if (positions.empty())
            return b;
        b.min = b.max = positions[0];
        for (const Vec3& p : positions) {
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
        return b;
    }
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace ty
