/*
 * Keeps a local pose per transform and derives the world pose by walking up the parent links.
 * World setters convert into the parent's space and store local values, so moving a parent carries
 * its children along without writing to them. Each change ends in Touch(), which stamps a fresh
 * version; the two cached matrices compare that stamp, taken over the whole chain, to know when to
 * rebuild. A new setter must therefore call Touch() as well, or readers keep getting the old
 * matrices.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace ty {

namespace {
// One counter serves all transforms, so a new stamp is higher than any given before it. With a
// counter per transform, a change in one could hide behind a parent's larger number.
uint64_t nextVersion = 1;
}

void Transform::Touch() {
    version_ = ++nextVersion;
}

// The newest stamp in the chain wins: with 5 here and 9 on the parent the result is 9, and the
// next change to either gives at least 10.
uint64_t Transform::VersionUnderParents() const {
    uint64_t v = version_;
    for (Transform* p = parent_; p; p = p->parent_)
        v = std::max(v, p->version_);
    return v;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
}

Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::mat4_cast(localRotation_);
    // Scaling the rotation's columns equals rotation times scale, so a point is scaled first, then
    // rotated, then moved.
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = Vec4(localPosition_, 1.0f);
    return m;
}

// Kept against Version() too: the world position of a trigger or a bone under a still parent is asked
// every step, and the chain of matrices it needs has not changed. Made in the same order every time, so
// a kept matrix is exactly the one a fresh walk would make.
Mat4 Transform::LocalToWorld() const {
    const uint64_t version = Version();
    if (version != localToWorldVersion_) {
        Mat4 m = LocalMatrix();
        for (Transform* p = parent_; p; p = p->parent_)
            m = p->LocalMatrix() * m;
        localToWorld_ = m;
        localToWorldVersion_ = version;
    }
    return localToWorld_;
}

// Kept against Version(): the children a step places after it (every bone of a figure under one root)
// share one inverse instead of each building and inverting the chain again.
Mat4 Transform::WorldToLocal() const {
    const uint64_t version = Version();
    if (version != worldToLocalVersion_) {
        worldToLocal_ = glm::inverse(LocalToWorld());
        worldToLocalVersion_ = version;
    }
    return worldToLocal_;
}

Vec3 Transform::Position() const {
    if (!parent_)
        return localPosition_;
    return parent_->PointToWorld(localPosition_);
}

// Multiplies the rotations alone, parents on the left; scale, even a negative one, has no effect
// on the result.
Quat Transform::Rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return q;
}

Vec3 Transform::WorldScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->PointToLocal(p) : p;
    Touch();
}

void Transform::SetRotation(const Quat& q) {
    // Rotation() is the parent's rotation times the local one, so the parent's inverse goes on the
    // left to undo it. Normalizing keeps rounding errors from building up.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    Touch();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = parent_ ? parent_->PointToLocal(p) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    Touch();
}

Vec3 Transform::PointToWorld(const Vec3& local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}
Vec3 Transform::PointToLocal(const Vec3& world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}
// Directions are only rotated, so their length survives whatever scale the chain has.
Vec3 Transform::DirectionToWorld(const Vec3& local) const {
    return Rotation() * local;
}
Vec3 Transform::DirectionToLocal(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

Vec3 Transform::Right() const {
    return Rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::Up() const {
    return Rotation() * Vec3(0, 1, 0);
}
Vec3 Transform::Forward() const {
    return Rotation() * Vec3(0, 0, 1);
}

void Transform::Translate(const Vec3& offset, Space space) {
    // A local offset is turned but not scaled: one unit forward is one world unit even on an
    // object scaled by 2.
    SetPosition(Position() + (space == Space::Local ? DirectionToWorld(offset) : offset));
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    Quat r = AngleAxis(degrees, axis);
    if (space == Space::Local) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about the world's.
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    Quat r = FromEuler(eulerDegrees);
    if (space == Space::Local) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::LookAt(const Vec3& point, const Vec3& up) {
    Vec3 dir = point - Position();
    // A point this close gives no usable direction and normalizing it could yield NaN, so the
    // rotation stays as it is.
    if (glm::length(dir) < kEpsilon)
        return;
    // The left-handed variant aims +z at the target, which matches Forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself; SetParent relies on
    // that to refuse itself as parent.
    for (const Transform* p = this; p; p = p->parent_) {
        if (p == &ancestor)
            return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_)
        return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error(
            "'{}' was not put under '{}': that would make a parent loop; move the new parent out "
            "from under it first",
            GetObject().Name(), parent->GetObject().Name());
        assert(!"SetParent refused a parent loop");
        return;
    }
    // The world pose and active state depend on the old chain, so they are read before the links
    // change.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = WorldScale();
    bool wasActive = owner_->IsActiveInTree();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (keepWorldPose) {
        localPosition_ = parent_ ? parent_->PointToLocal(worldPos) : worldPos;
        localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * worldRot : worldRot);
        Vec3 parentScale = parent_ ? parent_->WorldScale() : Vec3(1.0f);
        // Dividing by the size and multiplying by the sign keeps mirroring: world 6 under parent
        // -2 gives -3. A zero parent scale gives 0 instead of a division by zero.
        localScale_ = worldScale / glm::max(glm::abs(parentScale), Vec3(kEpsilon)) * glm::sign(parentScale);
    }
    // Needed even when the local values stay the same, because the world matrices now depend on
    // another chain.
    Touch();
    owner_->OnParentChanged(wasActive);
}

Transform* Transform::FindChild(std::string_view name) const {
    for (Transform* c : children_) {
        // If several children share the name, the first in child order is returned.
        if (c->owner_->Name() == name)
            return c;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!parent_)
        return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
}

}  // namespace ty
