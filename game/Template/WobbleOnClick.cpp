/*
 * Answers a click by setting a trigger on an animation controller. The first frame resolves unset
 * references, forms the trigger name and subscribes to the button; disabling unsubscribes, and
 * later enables subscribe again.
 */
#include "game/Template/WobbleOnClick.h"

#include "engine/core/SceneObject.h"
#include "engine/render/AnimationController.h"
#include "engine/ui/Button.h"

void WobbleOnClick::ResetToDefaults() {
    animationName = kDefaultAnimation;
    animator = Get<ty::AnimationController>();
    if (!animator)
        animator = &GetObject().Add<ty::AnimationController>();
}

void WobbleOnClick::OnFirstFrame() {
    if (!button)
        button = Get<ty::Button>();
    if (!animator)
        animator = Get<ty::AnimationController>();
    animationTrigger = animationName + kTriggerSuffix;
    started_ = true;
    ListenToButton();
}

void WobbleOnClick::OnEnabled() {
    // Before the first frame the button may not be resolved yet, so OnFirstFrame does the first
    // subscribing.
    if (started_)
        ListenToButton();
}

void WobbleOnClick::ListenToButton() {
    if (!button)
        return;
    // Removing first leaves one listener, however often this runs.
    button->onClick.Remove(this);
    button->onClick.Add(this, [this] { OnMouseDown(); });
}

void WobbleOnClick::OnDisabled() {
    if (button)
        button->onClick.Remove(this);
}

void WobbleOnClick::OnPressed() {
    OnMouseDown();
}

void WobbleOnClick::OnMouseDown() {
    if (!animator || animationTrigger.empty())
        return;
    if (animator->IsInState(animationName))
        return;
    animator->SetTrigger(animationTrigger);
}
