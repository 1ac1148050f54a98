// TouchMovement: the one reader of steering input for level games — a touch swipe, a mouse drag or the arrow
// keys — giving a direction (left, right, up, down or none) and a delta each frame. Read only while a level
// is played; otherwise both are empty.
//
// The delta is in tenths of the screen height per frame, each axis clamped to ±maxDelta; a swipe shorter
// than minSwipe gives no direction. Instance is the live reader.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

class TouchMovement : public ty::Component {
  public:
    enum class Direction { None, Left, Right, Up, Down };

    // Arrow keys, as the platform's key codes name them.
    static constexpr int kRightKey = (1 << 30) | 79;
    static constexpr int kLeftKey = (1 << 30) | 80;
    static constexpr int kDownKey = (1 << 30) | 81;
    static constexpr int kUpKey = (1 << 30) | 82;
    static constexpr float kHeightTenths = 10.0f;

    static inline ty::Ref<TouchMovement> Instance;

    float minSwipe = 0.1f;
    float maxDelta = 5.0f;

    Direction direction = Direction::None;
    ty::Vec2 delta{0.0f};

    void OnWake() override;
    void OnFrame() override;

  private:
    static Direction Dominant(ty::Vec2 d);
};
