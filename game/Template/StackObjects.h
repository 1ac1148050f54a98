// StackObjects: the scene's stack of collected objects. It registers itself and starts empty; the stacking
// moves themselves are not used by this game.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace KestroGames {

class StackObjects : public ty::Component {
  public:
    static inline ty::Ref<StackObjects> Instance;

    std::vector<ty::Ref<ty::Transform>> stackedObjects;
    float currentYPosition = 0.0f;  // kept for scene data; nothing reads it
    float dy = 0.0f;                // kept for scene data; nothing reads it

    void OnWake() override {
        Instance = this;
        stackedObjects.clear();
    }
    void StackUp() {}
    void StackDown() {}
};

}  // namespace KestroGames
