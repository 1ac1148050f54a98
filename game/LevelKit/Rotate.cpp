/*
 * Scales the turn by the frame's time, so its pace does not depend on the frame rate.
 */
#include "game/LevelKit/Rotate.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void Rotate::OnFrame() {
    GetTransform().Rotate(degreesPerSecond * (speed * ty::Time::Delta()));
}
