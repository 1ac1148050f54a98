#include "game/Template/Configbtn.h"

#include "engine/core/SceneObject.h"

void Configbtn::OnEnabled() {
    scaleVector = ty::Vec3(1.0f);
    GetTransform().SetLocalScale(ty::Vec3(0.0f));
    grow = true;
    // A close while the menu was hidden leaves a shrink pending; shown again, the button pops in and stays.
    shrink = false;
    timer = 0.0f;
}

void Configbtn::OnFrame() {
    if (grow) {
        currentRatio = ty::MoveTowards(currentRatio, growthBound, approachSpeed);
        GetTransform().SetLocalScale(scaleVector * currentRatio);
        grow = currentRatio <= growthBound - epsilon;
    } else if (shrink) {
        currentRatio = ty::MoveTowards(currentRatio, shrinkBound, approachSpeed);
        GetTransform().SetLocalScale(scaleVector * currentRatio);
        if (currentRatio < shrinkBound + epsilon) {
            shrink = false;
            GetObject().SetActive(false);
        }
    }
}
