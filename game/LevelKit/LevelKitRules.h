// LevelKitRules: the few questions every level-kit component asks — is a layer in a mask, which object has
// entered a trigger (the body's object when the collider rides on one), and is a level being played.
#pragma once

#include <cstdint>

namespace ty {
class Collider;
class SceneObject;
}  // namespace ty

namespace LevelKit {

inline bool InLayerMask(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << uint32_t(layer))) != 0;
}

// The object that entered: the collider's body's object for a collider on a body, else the collider's own.
ty::SceneObject& EnteringObject(ty::Collider& other);

// True while the game manager is live and a level is being played (its gameOver is false).
bool LevelBeingPlayed();

}  // namespace LevelKit
