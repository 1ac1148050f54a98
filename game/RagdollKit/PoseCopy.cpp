/*
 * Flattens one hierarchy's rotations into a list and deals them out to another by walk index, so
 * objects are paired by order alone, not by name.
 */
#include "game/RagdollKit/PoseCopy.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

void PoseCopy::Collect(const ty::Transform& t) {
    rotations_.push_back(t.Rotation());
    for (const ty::Transform* child : t.Children()) {
        if (child->GetObject().IsActive())
            Collect(*child);
    }
}

void PoseCopy::Apply(ty::Transform& t, size_t& next) {
    if (next < rotations_.size())
        t.SetRotation(rotations_[next]);
    // Counts on past the end of the list too, so Copy can compare the copy's full size with the
    // number collected.
    ++next;
    for (ty::Transform* child : t.Children())
        Apply(*child, next);
}

void PoseCopy::Copy(const ty::Transform& source, ty::Transform& copy) {
    rotations_.clear();
    Collect(source);
    size_t walked = 0;
    Apply(copy, walked);
    if (walked != rotations_.size())
        ty::Log::Warning(
            "PoseCopy: '{}' has {} objects in its pose but its copy '{}' has {}; posed as far as "
            "both go",
            source.GetObject().Name(), rotations_.size(), copy.GetObject().Name(), walked);
}
