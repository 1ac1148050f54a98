/*
 * Turns named clip events of the animation controller into calls on the toaster, which relies on
 * the end event to finish a toast. The subscription lasts from enabling to disabling.
 */
#include "game/Course/ToasterAnimationHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/render/AnimationController.h"
#include "game/Course/Toaster.h"

void ToasterAnimationHelper::OnWake() {
    if (!toaster)
        toaster = GetObject().FindInParents<KestroGames::Tumbleyard::Toaster>();
}

void ToasterAnimationHelper::OnEnabled() {
    auto* anim = Get<ty::AnimationController>();
    if (!anim)
        return;
    // The names must match the clip's events exactly; others are ignored.
    events_.id = anim->clipEvent.Add(this, [this](const std::string& name) {
        if (name == "OnToasterAnimationEnd")
            OnToasterAnimationEnd();
        else if (name == "OnToasterAnimationStart")
            OnToasterAnimationStart();
    });
    events_.active = true;
}

void ToasterAnimationHelper::OnDisabled() {
    // Without a controller nothing was subscribed, so there is no id to remove.
    if (!events_.active)
        return;
    if (auto* anim = Get<ty::AnimationController>())
        anim->clipEvent.Remove(events_.id);
    events_.active = false;
}

void ToasterAnimationHelper::OnToasterAnimationEnd() {
    if (toaster)
        toaster->ToastEnd();
}
