/*
 * Holds a collider's settings, builds its Bullet shape and keeps the physics world told of
 * changes. Setters check their input, keep the old value if it is bad, and end in ShapeChanged,
 * which marks the collider for the world. MakeShape in each primitive bakes the world scale into
 * the dimensions, so placing a shape needs just a position and a rotation. Enabling registers with
 * the current world; later notices go through world_ and are skipped while it is null.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace ty {

namespace {

bool PositiveFinite(float v) {
    return std::isfinite(v) && v > 0.0f;
}

}  // namespace

Collider::Collider() = default;

// The shape, world link and cached bounds are not taken from the source, as they belong to its own
// registration.
Collider::Collider(const Collider& other)
    : Component(other), center_(other.center_), trigger_(other.trigger_) {}

Collider::~Collider() {
    // OnDisabled always comes first; this only guards against a world left behind.
    if (world_)
        world_->Unregister(*this, false);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == trigger_)
        return;
    trigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    if (!IsFinite(center)) {
        Log::Warning("collider on '{}': centre is not finite; kept ({}, {}, {})", GetObject().Name(),
                     center_.x, center_.y, center_.z);
        return;
    }
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    // A new centre changes neither the transform's version nor the shape pointer, so the cached
    // bounds have to be dropped by hand. This relies on Transform::Version() not being 0.
    boundsVersion_ = 0;
    if (world_)
        world_->MarkDirty(*this);
}

Bounds Collider::WorldBounds() const {
    const Transform& t = GetTransform();
    const uint64_t version = t.Version();
    // The shape pointer is part of the key because a shape can be replaced while the transform
    // stands still.
    if (shape_ && version == boundsVersion_ && shape_.get() == boundsShape_)
        return bounds_;
    Bounds b;
    b.min = b.max = t.Position();
    // Without a shape the bounds are a single point at the object's position, and are not cached.
    if (!shape_)
        return b;
    Vec3 scale = t.WorldScale();
    Quat rot = t.Rotation();
    // The centre is local, so it is scaled and then rotated: centre (1, 0, 0) at scale 2, turned
    // 90 degrees about y, lies at offset (0, 0, -2).
    Vec3 pos = t.Position() + rot * (center_ * scale);
    btVector3 lo, hi;
    shape_->getAabb(ToBullet(pos, rot), lo, hi);
    b.min = FromBullet(lo);
    b.max = FromBullet(hi);
    bounds_ = b;
    boundsVersion_ = version;
    boundsShape_ = shape_.get();
    return b;
}

void Collider::OnEnabled() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Register(*this);
}

void Collider::OnDisabled() {
    if (world_)
        world_->Unregister(*this);
}

void Collider::OnLayerChanged() {
    if (world_)
        world_->MarkLayerDirty(*this);
}

void Collider::OnParentChanged() {
    // A new parent can change the world scale that is built into the shape.
    if (world_)
        world_->MarkDirty(*this);
}

// ---- primitive shapes ----

void BoxCollider::SetSize(const Vec3& size) {
    if (!PositiveFinite(size.x) || !PositiveFinite(size.y) || !PositiveFinite(size.z)) {
        Log::Warning(
            "box collider on '{}': size ({}, {}, {}) must be positive on every axis; kept ({}, {}, {})",
            GetObject().Name(), size.x, size.y, size.z, size_.x, size_.y, size_.z);
        return;
    }
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale, bool) const {
    // abs allows for mirrored scales, and the floor keeps a flattened axis from reaching zero
    // thickness.
    Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // Bullet keeps the margin inside the box; thin boxes (coins, walls) need a thinner one.
    float smallest = std::min({half.x, half.y, half.z});
    // A half thickness of 0.01 gets a margin of 0.0025; from 0.16 upward it is the full 0.04.
    box->setMargin(std::min(0.04f, smallest * 0.25f));
    return box;
}

void SphereCollider::SetRadius(float radius) {
    if (!PositiveFinite(radius)) {
        Log::Warning("sphere collider on '{}': radius {} must be positive; kept {}", GetObject().Name(),
                     radius, radius_);
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale, bool) const {
    Vec3 s = glm::abs(scale);
    // A sphere can't stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) becomes 1.5.
    float r = std::max(radius_ * std::max({s.x, s.y, s.z}), 1e-4f);
    return std::make_unique<btSphereShape>(r);
}

void CapsuleCollider::SetRadius(float radius) {
    if (!PositiveFinite(radius)) {
        Log::Warning("capsule collider on '{}': radius {} must be positive; kept {}", GetObject().Name(),
                     radius, radius_);
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0.0f) {
        Log::Warning("capsule collider on '{}': height {} must be zero or more; kept {}", GetObject().Name(),
                     height, height_);
        return;
    }
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetAxis(ty::Axis axis) {
    axis_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale, bool) const {
    Vec3 s = glm::abs(scale);
    // Used as a vector index, so the enum must number X, Y, Z as 0, 1, 2.
    int a = int(axis_);
    float along = s[a];
    float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    float r = std::max(radius_ * across, 1e-4f);
    // height_ includes both round caps, while Bullet wants the length between their centres. Along
    // Y with radius 0.5, height 2 and scale (1, 2, 3), r is 1.5 and the cylinder 4 - 3 = 1. A
    // height shorter than the caps gives 0, a plain sphere of radius r.
    float cylinder = std::max(height_ * along - 2.0f * r, 0.0f);
    switch (axis_) {
        case ty::Axis::X:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case ty::Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        case ty::Axis::Y:
            // Bullet's plain capsule already runs along y, so this case uses the return below the
            // switch.
            break;
    }
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace ty
