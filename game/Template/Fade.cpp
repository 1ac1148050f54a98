/*
 * One routine drives the alpha of the image and the labels through SetWhite, which also replaces
 * their colour with white. A fade starts from its own end of the range, whatever the alpha was
 * before.
 */
#include "game/Template/Fade.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

void Fade::OnWake() {
    imgFade = Get<ty::Image>();
}

void Fade::OnEnabled() {
    SetWhite(0.0f);
}

void Fade::SetWhite(float alpha) {
    const ty::Vec4 white(1.0f, 1.0f, 1.0f, alpha);
    if (imgFade)
        imgFade->color = white;
    for (const ty::Ref<ty::TextLabel>& text : textToFade)
        if (text)
            text->color = white;
}

ty::RoutineHandle Fade::FadeCoro(bool fadeIn) {
    return StartRoutine(Run(fadeIn));
}

void Fade::DisableCoro() {
    if (imgFade)
        imgFade->SetAlpha(1.0f);
}

ty::Routine Fade::Run(bool fadeIn) {
    float alpha = fadeIn ? 0.0f : 1.0f;
    // `speed` must be positive or this never ends; at 2 a fade takes about half a second.
    while (fadeIn ? alpha <= 1.0f : alpha >= 0.0f) {
        SetWhite(alpha);
        co_await ty::NextFrame();
        alpha += (fadeIn ? speed : -speed) * ty::Time::Delta();
    }
    // The loop leaves before writing the value that crossed the limit, so the exact end is set
    // here.
    SetWhite(fadeIn ? 1.0f : 0.0f);
    if (!fadeIn)
        GetObject().SetActive(false);
}
