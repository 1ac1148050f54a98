/*
 * Turns a mesh into a Bullet shape: a triangle mesh when it is concave and not on a dynamic body,
 * otherwise a convex hull. MakeShape narrows the choice step by step, and falls back to the hull
 * when no usable triangle is left, or to an empty shape when there are no vertices. Scale is
 * multiplied into the points, so a shape fits only the scale it was built for.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"

namespace ty {

namespace {

// Hulls above this many points are simplified; more only costs time in every contact.
constexpr int kMaxHullPoints = 64;
constexpr float kHullMargin = 0.01f;

// The triangle data must live as long as the shape that reads it, so the shape owns it.
struct TriangleStorage {
    std::unique_ptr<btTriangleMesh> triangles;
};

// The order of the bases matters: TriangleStorage is built first, so triangles.get() is valid when
// the Bullet base reads it to build its tree, and is destroyed last.
class OwnedTriangleMeshShape : private TriangleStorage, public btBvhTriangleMeshShape {
  public:
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleStorage{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

// Counts every vertex given, also repeated or inner ones: 64 positions are kept as they are, 65 go
// through btShapeHull, which keeps an approximation.
std::unique_ptr<btCollisionShape> Hull(const Mesh& mesh, const Vec3& scale) {
    auto hull = std::make_unique<btConvexHullShape>();
    // The false puts off the bounds update for each point, so recalcLocalAabb must follow the loop
    // or the bounds stay stale.
    for (const Vec3& p : mesh.positions)
        hull->addPoint(ToBullet(p * scale), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    if (hull->getNumPoints() <= kMaxHullPoints)
        return hull;
    btShapeHull simplified(hull.get());
    simplified.buildHull(hull->getMargin());
    // addPoint copies the vertices, so the result does not depend on the two local hulls that end
    // with this function.
    auto reduced = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < simplified.numVertices(); ++i)
        reduced->addPoint(simplified.getVertexPointer()[i], false);
    reduced->recalcLocalAabb();
    reduced->setMargin(kHullMargin);
    return reduced;
}

}  // namespace

MeshCollider::MeshCollider() {
    watchesSource_ = true;
}
MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), mesh_(other.mesh_), convex_(other.convex_) {
    watchesSource_ = true;
}
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(MeshRef mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

// Setting the same value again costs no rebuild, unlike SetMesh, which reports a change on every
// call.
void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_)
        return;
    convex_ = convex;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vec3& scale, bool forDynamicBody) const {
    // Noted before any return, so even an empty shape is tied to the mesh version it was made
    // from; 0 stands for no mesh.
    builtVersion_ = mesh_ ? mesh_->version : 0;
    if (!mesh_ || mesh_->positions.empty()) {
        Log::Warning(
            "mesh collider on '{}' has no mesh (or an empty one); it collides with nothing until it "
            "gets one",
            GetObject().Name());
        return std::make_unique<btEmptyShape>();
    }
    const Mesh& mesh = *mesh_;
    bool concave = !convex_;
    // From here on concave is the shape really built; convex_ keeps the user's setting, so a later
    // build for a body that is not dynamic can use the triangles again.
    if (concave && forDynamicBody) {
        Log::Warning(
            "mesh collider on '{}' is concave but moves with a dynamic body, which the physics cannot "
            "simulate; it is convex instead. Make the body kinematic or the collider convex",
            GetObject().Name());
        concave = false;
    }
    if (concave && mesh.TriangleCount() == 0) {
        Log::Warning("mesh collider on '{}': mesh '{}' has no triangles; its convex hull is used",
                     GetObject().Name(), mesh.name);
        concave = false;
    }
    if (!concave)
        return Hull(mesh, scale);
    auto triangles = std::make_unique<btTriangleMesh>();
    const size_t count = mesh.positions.size();
    // Indices left over after the last full triple are ignored: with 7 indices t takes 0 and 3,
    // and stops at 6 because 8 < 7 fails.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        if (i0 >= count || i1 >= count || i2 >= count) {
            Log::Warning(
                "mesh collider on '{}': mesh '{}' has a triangle with an index beyond its {} vertices; "
                "that triangle is left out",
                GetObject().Name(), mesh.name, count);
            continue;
        }
        triangles->addTriangle(ToBullet(mesh.positions[i0] * scale), ToBullet(mesh.positions[i1] * scale),
                               ToBullet(mesh.positions[i2] * scale));
    }
    // Reached when every triangle was left out for a bad index; the positions still give a hull.
    if (triangles->getNumTriangles() == 0)
        return Hull(mesh, scale);
    return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
}

}  // namespace ty
