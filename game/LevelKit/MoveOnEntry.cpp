/*
 * Waits for one tagged entry, then moves each object towards the target at the same index, frame
 * by frame.
 */
#include "game/LevelKit/MoveOnEntry.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/LevelKit/LevelKitRules.h"

void MoveOnEntry::OnTriggerBegin(ty::Collider& other) {
    if (entered_ || !LevelKit::EnteringObject(other).HasTag(kPlayerTag))
        return;
    // Stays set, so leaving and entering again does not restart anything.
    entered_ = true;
    if (targets.size() < objects.size())
        ty::Log::Warning("MoveOnEntry '{}': {} objects but {} targets; the rest stay put", GetObject().Name(),
                         objects.size(), targets.size());
    for (const ty::Ref<ty::Transform>& o : objects) {
        if (o)
            o->GetObject().SetActive(true);
    }
}

void MoveOnEntry::OnFrame() {
    if (!entered_)
        return;
    // At speed 10 a 0.02 s frame covers 0.2 of the gap; the cap at 1 keeps a frame longer than 0.1
    // s from overshooting.
    const float share = std::min(1.0f, speed * ty::Time::Delta());
    for (size_t i = 0; i < objects.size() && i < targets.size(); ++i) {
        if (!objects[i] || !targets[i])
            continue;
        const ty::Vec3 at = objects[i]->Position();
        objects[i]->SetPosition(at + (targets[i]->Position() - at) * share);
    }
}
