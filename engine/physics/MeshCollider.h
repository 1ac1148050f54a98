// MeshCollider: a collider shaped by a render mesh (ty::Mesh), convex (the hull of its vertices) or
// concave (the triangles themselves).
//
// Bullet moves concave shapes only as static or kinematic: a concave mesh collider on a dynamic body is
// made convex, with a warning naming the object. A mesh that bumps its version is rebuilt at the next step.
// Depends on Bullet and engine/geometry/Mesh.h.
#pragma once

#include "engine/geometry/Mesh.h"
#include "engine/physics/Collider.h"

namespace ty {

class MeshCollider : public Collider {
  public:
    MeshCollider();
    MeshCollider(const MeshCollider& other);
    ~MeshCollider() override;

    const MeshRef& GetMesh() const { return mesh_; }
    void SetMesh(MeshRef mesh);
    bool IsConvex() const { return convex_; }
    void SetConvex(bool convex);

    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale, bool forDynamicBody) const override;
    bool WantsConcave() const override { return !convex_; }
    bool SourceChanged() const override { return mesh_ && mesh_->version != builtVersion_; }

  private:
    MeshRef mesh_;
    bool convex_ = false;
    mutable uint64_t builtVersion_ = 0;
};

}  // namespace ty
