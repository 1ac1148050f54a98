/*
 * Notes the real time at each enabling and switches its object off at a press at least `delay`
 * seconds later.
 */
#include "game/LevelKit/DisableOnTap.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

void DisableOnTap::OnEnabled() {
    shownAt_ = ty::Time::RealNow();
}

void DisableOnTap::OnFrame() {
    if (ty::Input::PointerPressed() && ty::Time::RealNow() - shownAt_ >= delay)
        GetObject().SetActive(false);
}
