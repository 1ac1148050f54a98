// SerializableVector3: a position as the course save writes it, three plain floats named x, y and z.
#pragma once

namespace KestroGames {

struct SerializableVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const SerializableVector3&) const = default;
};

}  // namespace KestroGames
