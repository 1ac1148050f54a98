// BtnPulse: a button that breathes — its scale swings between `growthBound` and `shrinkBound` times its
// base scale, moving `approachSpeed` per frame (frame-paced on purpose: it is an idle flourish). With `wait`,
// every `waitCounter`-th swell rests `waitSeconds` at full size; a `combo` pulse starts from nothing and
// hides itself after that rest.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

class BtnPulse : public ty::Component {
  public:
    bool combo = false;
    float approachSpeed = 0.02f;  // ratio per frame
    float growthBound = 2.0f;
    float shrinkBound = 0.5f;
    float currentRatio = 1.0f;
    bool wait = false;
    int counter = 0;  // swells since the last rest
    int waitCounter = 3;
    float waitSeconds = 2.0f;
    ty::Ref<ty::SceneObject> targetObject;  // its own object, taken when it wakes
    float originalFontSize = 0.0f;
    bool keepGoing = true;
    bool closeEnough = true;
    bool grow = true;
    bool shrink = false;
    float epsilon = 0.01f;
    float timer = 0.0f;  // seconds rested so far
    ty::Vec3 scaleVector{1.0f};
    bool otherScale = false;  // pulse around the object's own scale rather than 1

    void OnWake() override;
    void OnEnabled() override;
    void OnFrame() override;

  private:
    void StepTowards(float bound);
};
