/*
 * Runs the drop as cooperating routines: Spawn hides both lists and paces the starts, and each
 * object falls in its own Drop, so falls can overlap.
 */
#include "game/Template/SpawnFromSky.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace KestroGames {

void SpawnFromSky::OnEnabled() {
    if (ty::Time::Now() >= minGameTime)
        StartRoutine(Spawn());
}

ty::Routine SpawnFromSky::Spawn() {
    for (auto& list : {&objectsToSpawn, &activateLater}) {
        for (const ty::Ref<ty::Transform>& t : *list) {
            if (t)
                t->GetObject().SetActive(false);
        }
    }
    // Four objects over 1 second give a step of 0.25, so drops begin at 0.25, 0.5, 0.75 and 1.0.
    // An empty list must not reach the division.
    const float dt = objectsToSpawn.empty() ? 0.0f : spreadSeconds / float(objectsToSpawn.size());
    for (size_t i = 0; i < objectsToSpawn.size(); ++i) {
        co_await ty::Seconds(dt);
        if (objectsToSpawn[i])
            StartRoutine(Drop(objectsToSpawn[i]));
    }
    co_await ty::Seconds(laterDelay);
    for (const ty::Ref<ty::Transform>& t : activateLater) {
        if (t)
            t->GetObject().SetActive(true);
    }
}

ty::Routine SpawnFromSky::Drop(ty::Ref<ty::Transform> object) {
    // The landing place is where the object stands now, so it must be read before the lift.
    const ty::Vec3 end = object->Position();
    const ty::Vec3 start = end + ty::Vec3(0.0f, dropHeight, 0.0f);
    object->GetObject().SetActive(true);
    object->SetPosition(start);
    float e = 0.0f;
    while (e < timeToGoDown) {
        if (!object)
            co_return;
        object->SetPosition(start + (end - start) * ty::Clamp01(e / timeToGoDown));
        e += ty::Time::Delta();
        co_await ty::EndOfFrame();
    }
    // The loop stops before its fraction reaches 1; this lands the object exactly.
    if (object)
        object->SetPosition(end);
}

}  // namespace KestroGames
