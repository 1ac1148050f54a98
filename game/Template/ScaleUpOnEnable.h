// ScaleUpOnEnable: the pop-in of a button or icon — whenever it is enabled it waits `delayTimer`, swells to
// `_maxScale` times its scale and shrinks back, in physics steps so the pop lasts the same on every device.
// With `disable` it is a one-shot flourish (grow to 1.3, shrink to nothing, deactivate); with `rb` it pushes
// the body once the pop is over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace ty {
class RigidBody;
}

class ScaleUpOnEnable : public ty::Component {
  public:
    ty::Vec3 force{0.0f};  // a change of velocity, added to `rb` after the pop
    bool noSound = false;
    float _maxScale = 1.7f;
    float startScale = 0.0f;  // with dontUseStartScale, the pop starts from this uniform scale
    bool stayThick = false;   // stay grown instead of shrinking back
    float _minScale = 1.0f;
    ty::Ref<ty::RigidBody> rb;
    bool scale = false;
    float scaleSpeed = 8.0f;  // scaleVector units per second
    float m_speed = -1.0f;    // above 0 it replaces scaleSpeed when the component wakes
    float delayTimer = 0.0f;  // game seconds before the swell
    ty::RoutineHandle coro;   // the pop started by Scale(), stopped when disabled
    ty::Vec3 scaleVector{1.0f};
    bool dontUseStartScale = false;
    bool disable = false;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // Starts the pop again and remembers it.
    void Scale();

  private:
    ty::Routine Pop();
};
