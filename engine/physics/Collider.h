// Collider: a shape that takes part in physics — box, sphere, capsule (here) and mesh (MeshCollider.h).
//
// A collider joins the nearest enabled RigidBody on its own object or above it; with no body above it, it
// is static. Triggers (SetTrigger) report overlaps and never push. The collider's layer is its object's
// layer. Size, centre and shape are in the collider's local space and follow its object's world scale.
// Changes (size, trigger flag, enabling, moving, re-parenting, layer) take effect at the next physics step
// or query. Depends on the PhysicsWorld system and Bullet.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Math.h"

class btCollisionShape;
class btCollisionObject;

namespace ty {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
  public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center);

    // The body this collider moves with, or null while it is static (or out of the simulation).
    RigidBody* AttachedBody() const { return body_; }
    // True while the collider takes part in the simulation.
    bool InSimulation() const { return world_ != nullptr; }
    // World-space bounding box (empty bounds at the position while not in the simulation).
    Bounds WorldBounds() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLayerChanged() override;
    void OnParentChanged() override;

    // ---- engine internals ----
    // The shape in the collider's own frame (centre already applied by the caller), for `scale`.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale, bool forDynamicBody) const = 0;
    // A concave shape cannot move with a dynamic body; it stands on its own collision object.
    virtual bool WantsConcave() const { return false; }
    // Called every step for shapes whose source data can change (meshes); true asks for a rebuild.
    virtual bool SourceChanged() const { return false; }
    uint32_t Id() const { return id_; }
    bool LayersMeet(const Collider& other) const {
        return (layerBit_ & other.collideMask_) && (other.layerBit_ & collideMask_);
    }
    uint32_t LayerBit() const { return layerBit_; }
    // The Assembly this collider belongs to while attached (0: none).
    uint32_t AssemblyId() const { return assembly_; }

  protected:
    // Size or shape settings changed: rebuild at the next step.
    void ShapeChanged();
    // Set by types whose SourceChanged can answer true, so the step asks only them.
    bool watchesSource_ = false;

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    Vec3 center_{0.0f};
    bool trigger_ = false;

    // Simulation state (never copied).
    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own collision object when not part of a body
    uint32_t id_ = 0;
    int registryIndex_ = -1;
    uint32_t layerBit_ = 1;
    uint32_t collideMask_ = 0xFFFFFFFFu;
    uint32_t assembly_ = 0;
    uint64_t syncedVersion_ = 0;
    Vec3 syncedScale_{1.0f};
    Vec3 localPosInBody_{0.0f};  // pose relative to the body's object, for child colliders
    Quat localRotInBody_ = IdentityRotation();
    bool attachDirty_ = false;
    bool shapeDirty_ = true;
    bool builtConcave_ = false;
    // The last world bounds, for the transform version and shape they were made from (a trigger's pairs
    // ask for them every step).
    mutable Bounds bounds_{};
    mutable uint64_t boundsVersion_ = 0;
    mutable const btCollisionShape* boundsShape_ = nullptr;
};

class BoxCollider : public Collider {
  public:
    Vec3 Size() const { return size_; }
    void SetSize(const Vec3& size);
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale, bool forDynamicBody) const override;

  private:
    Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale, bool forDynamicBody) const override;

  private:
    float radius_ = 0.5f;
};

enum class Axis { X = 0, Y = 1, Z = 2 };

// Height is the whole length, caps included; a height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    ty::Axis Axis() const { return axis_; }
    void SetAxis(ty::Axis axis);
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale, bool forDynamicBody) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    ty::Axis axis_ = ty::Axis::Y;
};

}  // namespace ty
