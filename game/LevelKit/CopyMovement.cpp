/*
 * On waking, Match walks this object's hierarchy and records a pair, with both first poses, for
 * each name FindBelow finds under the target. Afterwards OnFrame only times the copies and Copy
 * works from those pairs, so bones added or renamed later are not picked up. The two root
 * transforms are not paired with each other.
 */
#include "game/LevelKit/CopyMovement.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace {

// Searches depth first, a child's whole subtree before its next sibling, so the first match in
// that order wins when names repeat.
ty::Transform* FindBelow(ty::Transform& root, const std::string& name) {
    for (ty::Transform* child : root.Children()) {
        if (child->GetObject().Name() == name)
            return child;
        if (ty::Transform* deeper = FindBelow(*child, name))
            return deeper;
    }
    return nullptr;
}

}  // namespace

void CopyMovement::OnWake() {
    pairs_.clear();
    if (!target) {
        ty::Log::Warning("CopyMovement on \"{}\" has no target; it copies nothing", GetObject().Name());
        return;
    }
    Match(GetTransform());
}

void CopyMovement::Match(ty::Transform& own) {
    for (ty::Transform* child : own.Children()) {
        // Each search starts at the target's root, so the two hierarchies may nest their bones
        // differently.
        if (ty::Transform* copied = FindBelow(*target, child->GetObject().Name())) {
            Pair p;
            p.own = child;
            p.copied = copied;
            p.ownPosition = child->LocalPosition();
            p.ownRotation = child->LocalRotation();
            p.copiedPosition = copied->LocalPosition();
            p.copiedRotation = copied->LocalRotation();
            pairs_.push_back(p);
        }
        Match(*child);
    }
}

void CopyMovement::OnFrame() {
    sinceCopy_ += ty::Time::Delta();
    if (sinceCopy_ < delay)
        return;
    // The excess is dropped: with a delay of 0.1 and frames of 0.04, copies come every 0.12.
    sinceCopy_ = 0.0f;
    Copy();
}

void CopyMovement::Copy() {
    for (Pair& p : pairs_) {
        if (!p.own || !p.copied)
            continue;
        // A target bone gone from 3 to 5 moves an own bone that started at 1 to 3.
        const ty::Vec3 position = p.ownPosition + (p.copied->LocalPosition() - p.copiedPosition);
        // The turn since the first pose is taken in the bone's local frame, so it goes on the
        // right of the own first rotation.
        const ty::Quat rotation =
            p.ownRotation * (glm::inverse(p.copiedRotation) * p.copied->LocalRotation());
        const bool moved = glm::length(position - p.own->LocalPosition()) > minDistance;
        const bool turned = ty::AngleBetween(rotation, p.own->LocalRotation()) > kTurnSlack;
        // Both are measured from the current pose, so slow changes add up until they pass the
        // slack.
        if (!moved && !turned)
            continue;
        p.own->SetLocalPosition(position);
        p.own->SetLocalRotation(rotation);
    }
}
