// SerializableVector3: a position as the course save writes it, three plain floats named x, y and z.
#pragma once

#include "engine/math/Math.h"

namespace KestroGames {

struct SerializableVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static SerializableVector3 FromVector(const ty::Vec3& vec) { return {vec.x, vec.y, vec.z}; }
    ty::Vec3 ToVector() const { return {x, y, z}; }

    bool operator==(const SerializableVector3&) const = default;
};

}  // namespace KestroGames
