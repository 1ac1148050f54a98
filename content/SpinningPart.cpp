/*
 * Scales the turn by frame time: 360 degrees per second over 0.02 s gives 7.2 degrees.
 */
#include "content/SpinningPart.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace content {

void SpinningPart::OnFrame() {
    GetTransform().Rotate(localAxis, degreesPerSecond * ty::Time::Delta(), ty::Space::Local);
}

}  // namespace content
