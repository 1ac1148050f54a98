#include "engine/ui/UiEventSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace ty {

namespace {

// The nearest enabled component of kind H on the hit object or its parents, up to the canvas.
template <typename H>
Component* FindHandler(Graphic* hit) {
    if (!hit)
        return nullptr;
    for (Transform* t = &hit->GetTransform(); t; t = t->Parent()) {
        SceneObject& object = t->GetObject();
        for (const auto& c : object.Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get()))
                return c.get();
        }
        if (object.Get<Canvas>())
            break;
    }
    return nullptr;
}

template <typename H>
H* Live(const Ref<Component>& ref) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled())
        return nullptr;
    return dynamic_cast<H*>(c);
}

}  // namespace

void UiEventSystem::Reset() {
    press_ = nullptr;
    click_ = nullptr;
    drag_ = nullptr;
    pressing_ = false;
    dragging_ = false;
}

void UiEventSystem::Process(UiSystem& ui, const InputState& input) {
    // No pointer, nothing under it: headless runs and an untouched screen cast no ray every frame.
    if (!input.PointerPresent()) {
        over_ = false;
        return;
    }
    Vec2 position = input.PointerPosition();
    Graphic* hit = ui.Raycast(position);
    // A background catcher takes the press for the interface, but for everything else the pointer is on
    // no widget there.
    over_ = hit != nullptr && !hit->background;

    float wheel = input.Axis("Mouse ScrollWheel");
    if (wheel != 0.0f) {
        if (auto* h = dynamic_cast<ScrollHandler*>(FindHandler<ScrollHandler>(hit)))
            h->OnScroll(position, wheel);
    }

    if (input.PointerPressed()) {
        Reset();
        pressing_ = true;
        pressOnWidget_ = over_;
        pressPosition_ = position;
        lastPosition_ = position;
        press_ = FindHandler<PressHandler>(hit);
        click_ = FindHandler<ClickHandler>(hit);
        drag_ = FindHandler<DragHandler>(hit);
        if (auto* h = Live<PressHandler>(press_))
            h->OnPointerPress(PointerEvent{position, pressPosition_, Vec2(0.0f)});
    }

    if (pressing_ && drag_) {
        PointerEvent event{position, pressPosition_, position - lastPosition_};
        if (!dragging_ && glm::length(position - pressPosition_) >= DragHandler::kDragThreshold) {
            if (auto* h = Live<DragHandler>(drag_)) {
                dragging_ = true;
                // A drag taken elsewhere (a scroll list under a button) ends the button's press.
                if (press_.Get() != drag_.Get()) {
                    if (auto* p = Live<PressHandler>(press_))
                        p->OnPointerRelease(event);
                    press_ = nullptr;
                }
                if (click_.Get() != drag_.Get())
                    click_ = nullptr;
                h->OnDragBegin(event);
            } else {
                drag_ = nullptr;
            }
        }
        if (dragging_ && event.delta != Vec2(0.0f)) {
            if (auto* h = Live<DragHandler>(drag_))
                h->OnDrag(event);
        }
    }
    if (pressing_)
        lastPosition_ = position;

    if (pressing_ && (input.PointerReleased() || !input.PointerHeld())) {
        PointerEvent event{position, pressPosition_, Vec2(0.0f)};
        if (auto* h = Live<PressHandler>(press_))
            h->OnPointerRelease(event);
        if (click_ && FindHandler<ClickHandler>(hit) == click_.Get()) {
            if (auto* h = Live<ClickHandler>(click_))
                h->OnPointerClick(event);
        }
        if (dragging_) {
            if (auto* h = Live<DragHandler>(drag_))
                h->OnDragEnd(event);
        }
        Reset();
    }
}

}  // namespace ty
