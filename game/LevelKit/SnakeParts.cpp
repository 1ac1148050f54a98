/*
 * Keeps a chain of transforms trailing the first one and recycles the last as the new head on a
 * press. A press changes the order of segments as well as the poses, so OnWake records both and
 * Prepare restores both.
 */
#include "game/LevelKit/SnakeParts.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "game/Template/GameManager.h"

void SnakeParts::OnWake() {
    startOrder_ = segments;
    starts_.clear();
    // Empty entries get a placeholder pose, so that starts_ keeps the same indices as startOrder_.
    for (const ty::Ref<ty::Transform>& s : segments)
        starts_.push_back(s ? Pose{s->Position(), s->Rotation()}
                            : Pose{ty::Vec3(0.0f), ty::IdentityRotation()});
}

void SnakeParts::OnEnabled() {
    GameManager::OnPrepareLevel.Add(this, [this] { Prepare(); });
}

void SnakeParts::OnDisabled() {
    GameManager::OnPrepareLevel.Remove(this);
}

void SnakeParts::OnFrame() {
    if (ty::Input::PointerPressed())
        MoveTailToHead();
    // Goes from head to tail, so each segment follows the place its predecessor has already taken
    // this frame.
    for (size_t i = 1; i < segments.size(); ++i) {
        if (!segments[i] || !segments[i - 1])
            continue;
        const ty::Vec3 ahead = segments[i - 1]->Position();
        const ty::Vec3 gap = ahead - segments[i]->Position();
        const float distance = glm::length(gap);
        if (distance <= minDistance)
            continue;
        // Keeps the segment on the same line, minDistance behind: with a gap of 3 and minDistance
        // 1 it moves 2 forward.
        segments[i]->SetPosition(ahead - gap / distance * minDistance);
        segments[i]->LookAt(ahead);
    }
}

void SnakeParts::MoveTailToHead() {
    if (segments.size() < 2 || !segments.front() || !segments.back())
        return;
    ty::Transform& head = *segments.front();
    ty::Transform& tail = *segments.back();
    tail.SetPositionAndRotation(head.Position() + head.Forward() * minDistance, head.Rotation());
    // Brings the last entry to the front and shifts the rest back: A B C becomes C A B.
    std::rotate(segments.begin(), segments.end() - 1, segments.end());
}

void SnakeParts::Prepare() {
    // The order comes first, because starts_[i] belongs to startOrder_[i] and not to the shuffled
    // list.
    segments = startOrder_;
    for (size_t i = 0; i < segments.size() && i < starts_.size(); ++i) {
        if (segments[i])
            segments[i]->SetPositionAndRotation(starts_[i].position, starts_[i].rotation);
    }
}
