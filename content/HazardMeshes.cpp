#include "content/HazardMeshes.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Meshes.h"

namespace content::HazardMeshes {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends vertices and triangles, facing each triangle the way its intended normal points.
class Writer {
  public:
    explicit Writer(const char* name) : mesh_(std::make_shared<ty::Mesh>()) { mesh_->name = name; }

    void Face(std::initializer_list<ty::Vec3> corners, const ty::Vec3& normal) {
        const uint32_t first = uint32_t(mesh_->positions.size());
        int k = 0;
        for (const ty::Vec3& p : corners) {
            mesh_->positions.push_back(p);
            mesh_->normals.push_back(normal);
            mesh_->uvs.push_back({k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f});
            ++k;
        }
        for (uint32_t i = 1; i + 1 < uint32_t(k); ++i)
            Triangle(first, first + i, first + i + 1, normal);
    }

    std::shared_ptr<ty::Mesh> Take() { return std::move(mesh_); }

  private:
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const ty::Vec3& normal) {
        const auto& p = mesh_->positions;
        if (glm::dot(glm::cross(p[b] - p[a], p[c] - p[a]), normal) < 0.0f)
            std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }

    std::shared_ptr<ty::Mesh> mesh_;
};

}  // namespace

ty::MeshRef SawBlade(float outerRadius, float innerRadius, int teeth, float thickness) {
    teeth = std::max(teeth, 3);
    // The outline runs round the x axis (angle from +z towards +y, anticlockwise seen from -x): a gullet,
    // a steep rise to the tip just after it (the cutting face), then a long back down to the next gullet.
    std::vector<ty::Vec3> outline;
    const float step = 2.0f * kPi / float(teeth);
    for (int i = 0; i < teeth; ++i) {
        const float gullet = step * float(i), tip = gullet + step * 0.25f;
        outline.push_back({0.0f, innerRadius * std::sin(gullet), innerRadius * std::cos(gullet)});
        outline.push_back({0.0f, outerRadius * std::sin(tip), outerRadius * std::cos(tip)});
    }
    const ty::Vec3 front(-0.5f * thickness, 0, 0), back(0.5f * thickness, 0, 0);
    Writer w("SawBlade");
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const ty::Vec3 a = outline[i], b = outline[(i + 1) % n];
        // The outline is star-shaped about the axis, so a fan from the centre covers each face.
        w.Face({front, a + front, b + front}, {-1, 0, 0});
        w.Face({back, a + back, b + back}, {1, 0, 0});
        ty::Vec3 edge = b - a, out = glm::normalize(glm::cross(edge, ty::Vec3(1, 0, 0)));
        if (glm::dot(out, a + b) < 0.0f)
            out = -out;
        w.Face({a + front, b + front, b + back, a + back}, out);
    }
    return w.Take();
}

ty::MeshRef Merge(const char* name, std::initializer_list<Piece> pieces) {
    auto merged = std::make_shared<ty::Mesh>();
    merged->name = name;
    for (const Piece& piece : pieces) {
        if (!piece.mesh)
            continue;
        const ty::Quat rotation = ty::FromEuler(piece.eulerDegrees);
        const uint32_t base = uint32_t(merged->positions.size());
        const ty::Mesh& m = *piece.mesh;
        for (size_t i = 0; i < m.positions.size(); ++i) {
            merged->positions.push_back(piece.position + rotation * m.positions[i]);
            merged->normals.push_back(i < m.normals.size() ? rotation * m.normals[i] : ty::Vec3(0, 1, 0));
            merged->uvs.push_back(i < m.uvs.size() ? m.uvs[i] : ty::Vec2(0.0f));
        }
        for (uint32_t index : m.indices)
            merged->indices.push_back(base + index);
    }
    return merged;
}

Piece Block(const ty::Vec3& min, const ty::Vec3& max) {
    return {ty::Meshes::Box(max - min), (min + max) * 0.5f, ty::Vec3(0.0f)};
}

}  // namespace content::HazardMeshes
