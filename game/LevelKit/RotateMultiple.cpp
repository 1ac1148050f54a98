/*
 * Works out one turn per frame, scaled by the frame's time, and skips empty references.
 */
#include "game/LevelKit/RotateMultiple.h"

#include "engine/core/Time.h"

void RotateMultiple::OnFrame() {
    const ty::Vec3 turn = degreesPerSecond * (speed * ty::Time::Delta());
    for (const ty::Ref<ty::Transform>& o : objects) {
        if (o)
            o->Rotate(turn);
    }
}
