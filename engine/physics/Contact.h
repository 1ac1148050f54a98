// Contact: what a solid contact reports to the components of each collider's object (and of its body's
// object): the other collider with its body and object, the contact points, and the relative velocity.
//
// Normals point from the other collider towards this one, so pushing this body along a normal moves it
// away from the other. Both sides of a pair read the same stored points; the second side's view turns the
// normals round as it reads them. The points stay valid for the whole call, not after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "engine/math/Math.h"

namespace ty {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vec3 point{0.0f};               // world position, midway between the two surfaces
    Vec3 normal{0.0f, 1.0f, 0.0f};  // unit, from the other collider towards this one
    float separation = 0.0f;        // negative while the shapes overlap
};

// A read-only run of contact points seen from one side: each point comes out by value, its normal times
// the view's sign (+1 for the side the points were written for, -1 for the other).
class ContactPoints {
  public:
    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ContactPoint;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ContactPoint;

        Iterator() = default;
        Iterator(const ContactPoint* at, float sign) : at_(at), sign_(sign) {}
        ContactPoint operator*() const { return {at_->point, at_->normal * sign_, at_->separation}; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        const ContactPoint* at_ = nullptr;
        float sign_ = 1.0f;
    };

    ContactPoints() = default;
    ContactPoints(std::span<const ContactPoint> points, float sign = 1.0f)
        : data_(points.data()), count_(uint32_t(points.size())), sign_(sign) {}
    template <size_t N>
    ContactPoints(const ContactPoint (&points)[N]) : ContactPoints(std::span<const ContactPoint>(points)) {}

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    ContactPoint operator[](size_t i) const {
        const ContactPoint& p = data_[i];
        return {p.point, p.normal * sign_, p.separation};
    }
    Iterator begin() const { return {data_, sign_}; }
    Iterator end() const { return {data_ + count_, sign_}; }

  private:
    const ContactPoint* data_ = nullptr;
    uint32_t count_ = 0;
    float sign_ = 1.0f;
};

struct Contact {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    RigidBody* otherBody = nullptr;  // null for a static collider
    SceneObject* otherObject = nullptr;
    ContactPoints points;
    // This body's velocity minus the other's, as they were before the step that reported the contact.
    Vec3 relativeVelocity{0.0f};

    int PointCount() const { return int(points.size()); }
    ContactPoint Point(int i) const { return points[size_t(i)]; }
};

}  // namespace ty
