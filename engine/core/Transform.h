// Transform: where a scene object stands — local position, rotation and scale under a parent.
//
// World values are derived from the parent chain on request. Re-parenting keeps the world pose by
// default. Local axes: Right() = +x, Up() = +y, Forward() = +z.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace ty {

class SceneObject;

enum class Space { Local, World };

class Transform final : public Object {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetObject() const { return *owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEuler() const { return ToEuler(localRotation_); }
    void SetLocalEuler(const Vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

    Vec3 Position() const;
    Quat Rotation() const;
    // The scale of the whole chain, ignoring shear.
    Vec3 WorldScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 Euler() const { return ToEuler(Rotation()); }
    void SetEuler(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;

    Vec3 PointToWorld(const Vec3& local) const;
    Vec3 PointToLocal(const Vec3& world) const;
    Vec3 DirectionToWorld(const Vec3& local) const;
    Vec3 DirectionToLocal(const Vec3& world) const;

    Vec3 Right() const;
    Vec3 Up() const;
    Vec3 Forward() const;

    void Translate(const Vec3& offset, Space space = Space::Local);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Local);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Local);
    // Turns Forward() towards the point, keeping Up() as close to `up` as it can.
    void LookAt(const Vec3& point, const Vec3& up = Vec3(0, 1, 0));

    Transform* Parent() const { return parent_; }
    Transform& Root();
    void SetParent(Transform* parent, bool keepWorldPose = true);
    size_t ChildCount() const { return children_.size(); }
    Transform* Child(size_t i) const { return children_[i]; }
    const std::vector<Transform*>& Children() const { return children_; }
    // A direct child by name, or nullptr.
    Transform* FindChild(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    int SiblingIndex() const;

    // Bumped on every change of this transform or of any parent's; readers cache against it. Inline for a
    // root: the physics layer asks every collider's every step.
    uint64_t Version() const { return parent_ ? VersionUnderParents() : version_; }

  private:
    friend class SceneObject;
    friend class ObjectRegistry;
    void Touch();
    uint64_t VersionUnderParents() const;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = IdentityRotation();
    Vec3 localScale_{1.0f};
    uint64_t version_ = 1;
    mutable Mat4 localToWorld_{1.0f};
    mutable uint64_t localToWorldVersion_ = 0;  // the Version() localToWorld_ was made at; 0: never
    mutable Mat4 worldToLocal_{1.0f};
    mutable uint64_t worldToLocalVersion_ = 0;  // the Version() worldToLocal_ was made at; 0: never
};

}  // namespace ty
