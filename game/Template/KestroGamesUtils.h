// KestroGamesUtils: small motion and math helpers shared by the game — ballistic aims, curves, the
// per-frame pointer delta, stored settings with defaults, and timed moves and scale pulses as routines.
//
// One instance lives across scene loads; every operation but Plot is static. The timed operations
// return a Routine that the caller starts on one of its own components.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameRandom.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace ty {
class RigidBody;
}

namespace KestroGames::Utils {

class KestroGamesUtils : public ty::Component {
  public:
    static inline ty::Ref<KestroGamesUtils> Instance;
    static inline ty::Vec2 lastPos{0.0f};
    static inline float xMovement = 0.0f;
    static inline float yMovement = 0.0f;
    static inline int parabolicCounter = 0;

    static constexpr float kDegToRad = 0.017453292f;

    void OnWake() override;

    static ty::Vec3 BallisticVel(const ty::Vec3& startPosition, const ty::Vec3& Target, float angle);
    static ty::Vec3 BallisticVel(const ty::Vec3& Target, float angle);
    static ty::Vec3 FutureRigidbodyPosition(float time, const ty::Vec3& velocity,
                                            const ty::Vec3& startPosition);
    // Samples the future path under gravity and the body's linear drag.
    std::vector<ty::Vec3> Plot(const ty::RigidBody& rigidbody, const ty::Vec3& pos, const ty::Vec3& velocity,
                               int steps, int amount) const;
    static int LayermaskToLayer(uint32_t layerMask);
    static std::vector<float> GetMouseInput();
    static ty::Vec2 GetMouseInputVector2();
    static float DampedSineWave(float t, float decayRate, float swingMultiply, float omega);

    // C++ cannot list an enumeration's values, so the caller passes them.
    template <typename E, size_t N>
    static E RandomEnumValue(const E (&values)[N]) {
        return values[size_t(ty::GameRandom().Range(0, int(N)))];
    }

    static ty::Routine Bump(float _maxScale, ty::Ref<ty::Transform> t, float scaleSpeed, float delayTimer,
                            int amountOfBumps, ty::Vec3 startScale);
    static ty::Vec3 Parabola(const ty::Vec3& start, const ty::Vec3& end, float height, float t);
    static ty::Vec3 Circle(float angle, const ty::Vec3& _center, float radius);
    static int GetIntPref(const std::string& key, int value);
    static float GetFloatPref(const std::string& key, float value);
    static ty::Routine MovefromStartToTarget(ty::Ref<ty::Transform> t, ty::Vec3 startPos, ty::Vec3 targetPos,
                                             float time);
    static ty::Routine MovefromStartToTargetWithNoise(ty::Ref<ty::Transform> t, ty::Vec3 startPos,
                                                      ty::Vec3 targetPos, float time);
    static ty::Routine MoveParabolicToTarget(ty::Ref<ty::Transform> t, ty::Vec3 startPos, ty::Vec3 targetPos,
                                             float time, float amplitude, bool stayActive);

  private:
    static void ReadPointerDelta();
};

}  // namespace KestroGames::Utils
