/*
 * Moves a content rectangle behind a viewport by drag, wheel and inertia. Each input proposes a
 * new content position, CalculateOffset() tells how far that would miss the viewport's edges, and
 * SetContentPosition() applies the corrected result on the axes that may scroll. UiStep() does the
 * rest once per tick: it springs or glides the content while no drag is held, measures the
 * velocity while one is, and raises onValueChanged when the position differs from the last tick's.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace ty {

namespace {

// Critically damped approach of `target`, as a spring that settles in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True once the output has reached or passed the target from the side it started on; it then
    // stops there, so the spring does not oscillate.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

// How far content pulled `overStretch` past an edge actually goes: less and less the further it is pulled.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f)
        return 0.0f;
    // The result grows with the pull but stays below the view size: with a view of 550, a pull of
    // 100 gives k = 1 - 1/1.1, so the content goes about 50.
    float k = 1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (overStretch < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

UiRect* ScrollView::Viewport() const {
    if (UiRect* v = viewport.Get())
        return v;
    return Get<UiRect>();
}

Rect ScrollView::ContentBounds() const {
    UiRect* view = Viewport();
    UiRect* c = content.Get();
    if (!view || !c)
        return Rect{};
    Rect local = c->LocalRect();
    view->Sync();
    Mat4 toView = glm::inverse(view->GetTransform().LocalToWorld()) * c->GetTransform().LocalToWorld();
    const Vec2 corners[4] = {local.min, Vec2(local.min.x, local.max.y), local.max,
                             Vec2(local.max.x, local.min.y)};
    Rect bounds;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = Vec2(toView * Vec4(corners[i], 0.0f, 1.0f));
        if (i == 0) {
            // Starts from the first corner, since growing a default rectangle would wrongly take
            // in the point (0, 0).
            bounds = Rect{p, p};
        } else {
            bounds.min = glm::min(bounds.min, p);
            bounds.max = glm::max(bounds.max, p);
        }
    }
    return bounds;
}

// Returns the correction to add after moving by `delta`; zero means the content already fits. With
// a viewport from 0 to 400 and content from -650 to 350 vertically, the top edge leaves a gap of
// 50, so offset.y is 50.
Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0.0f);
    UiRect* view = Viewport();
    if (movement == ScrollMovement::Unrestricted || !view || !content)
        return offset;
    Rect v = view->LocalRect();
    Rect b = ContentBounds();
    b.min += delta;
    b.max += delta;
    if (horizontal) {
        if (b.Width() <= v.Width())
            offset.x = v.min.x - b.min.x;
        else if (b.min.x > v.min.x)
            offset.x = v.min.x - b.min.x;
        else if (b.max.x < v.max.x)
            offset.x = v.max.x - b.max.x;
    }
    if (vertical) {
        // With y up, matching the upper edges makes short content rest at the top; the horizontal
        // case matches the lower x edges to rest at the left.
        if (b.Height() <= v.Height())
            offset.y = v.max.y - b.max.y;
        else if (b.min.y > v.min.y)
            offset.y = v.min.y - b.min.y;
        else if (b.max.y < v.max.y)
            offset.y = v.max.y - b.max.y;
    }
    return offset;
}

Vec2 ScrollView::ContentPosition() const {
    UiRect* c = content.Get();
    return c ? c->AnchoredPosition() : Vec2(0.0f);
}

void ScrollView::SetContentPosition(Vec2 position) {
    UiRect* c = content.Get();
    if (!c)
        return;
    Vec2 current = c->AnchoredPosition();
    // An axis that may not scroll keeps its present value, whatever the caller asked for.
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    if (position != current)
        c->SetAnchoredPosition(position);
}

Vec2 ScrollView::NormalizedPosition() const {
    UiRect* view = Viewport();
    if (!view || !content)
        return Vec2(0.0f);
    Rect v = view->LocalRect();
    Rect b = ContentBounds();
    Vec2 hidden = b.Size() - v.Size();
    Vec2 n(0.0f);
    for (int a = 0; a < 2; ++a) {
        // With 600 units hidden, content whose lower edge lies 600 below the viewport's gives 1,
        // the top of the list; level lower edges give 0.
        if (hidden[a] > 1e-4f)
            n[a] = (v.min[a] - b.min[a]) / hidden[a];
        else
            n[a] = v.min[a] > b.min[a] - 1e-4f ? 1.0f : 0.0f;
    }
    return n;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    UiRect* view = Viewport();
    if (!view || !content)
        return;
    Rect v = view->LocalRect();
    Rect b = ContentBounds();
    Vec2 hidden = glm::max(b.Size() - v.Size(), Vec2(0.0f));
    // The inverse of NormalizedPosition(): 1 with 600 units hidden puts the content's lower edge
    // 600 below the viewport's. Content that fits has nothing hidden, so its lower edges line up
    // with the viewport's.
    Vec2 wantedMin = v.min - position * hidden;
    SetContentPosition(ContentPosition() + (wantedMin - b.min));
    velocity_ = Vec2(0.0f);
}

void ScrollView::OnDragBegin(const PointerEvent& event) {
    UiRect* view = Viewport();
    if (!IsActiveAndEnabled() || !view || !content)
        return;
    // The drag starts where the finger went down, so the content stays under the finger.
    if (!view->ScreenPointToLocal(event.pressPosition, pointerStart_))
        return;
    contentStart_ = ContentPosition();
    velocity_ = Vec2(0.0f);
    dragging_ = true;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    UiRect* view = Viewport();
    if (!dragging_ || !IsActiveAndEnabled() || !view)
        return;
    Vec2 pointer;
    if (!view->ScreenPointToLocal(event.position, pointer))
        return;
    // Worked out from the start of the drag rather than by adding up deltas, so resistance at an
    // edge does not build up from event to event.
    Vec2 position = contentStart_ + (pointer - pointerStart_);
    Vec2 current = ContentPosition();
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    // The bounds are measured where the content stands now, so the offset needs the move relative
    // to that position, not the position itself.
    Vec2 offset = CalculateOffset(position - current);
    position += offset;
    if (movement == ScrollMovement::Elastic) {
        Vec2 viewSize = view->LocalRect().Size();
        for (int a = 0; a < 2; ++a) {
            // The offset has already put the content on the edge; subtracting the damped share
            // lets it go past by less than the pointer did.
            if (offset[a] != 0.0f)
                position[a] -= RubberDelta(offset[a], viewSize[a]);
        }
    }
    SetContentPosition(position);
}

void ScrollView::OnDragEnd(const PointerEvent&) {
    dragging_ = false;
}

void ScrollView::OnScroll(Vec2, float steps) {
    if (!IsActiveAndEnabled() || !content || steps == 0.0f)
        return;
    // Wheel away from the player shows what lies further up a list (or to the left of a row).
    Vec2 delta(0.0f);
    // When both axes may scroll, the wheel moves only the vertical one. One positive step at the
    // default sensitivity lowers the content by 60 units.
    if (vertical)
        delta.y = -steps * scrollSensitivity;
    else if (horizontal)
        delta.x = steps * scrollSensitivity;
    Vec2 position = ContentPosition() + delta;
    // Elastic views are held at the edge here too, so the wheel does not stretch them.
    if (movement != ScrollMovement::Unrestricted)
        position += CalculateOffset(position - ContentPosition());
    SetContentPosition(position);
    velocity_ = Vec2(0.0f);
}

void ScrollView::UiStep(float dt) {
    if (!content || dt <= 0.0f)
        return;
    Vec2 position = ContentPosition();
    Vec2 offset = CalculateOffset(Vec2(0.0f));
    if (!dragging_ && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
        for (int a = 0; a < 2; ++a) {
            bool enabled = a == 0 ? horizontal : vertical;
            if (!enabled) {
                velocity_[a] = 0.0f;
                continue;
            }
            // The spring takes priority over inertia and works with inertia off, so content left
            // past an edge still returns. It starts from the release velocity, which carries a
            // fling smoothly into the edge.
            if (movement == ScrollMovement::Elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f)
                    speed = 0.0f;
                velocity_[a] = speed;
            } else if (inertia) {
                // Raising the rate to `dt` makes the decay independent of the frame rate: at
                // 0.135, a speed of 1000 falls to about 367 after half a second, however many
                // ticks that takes.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < 1.0f)
                    velocity_[a] = 0.0f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        // The content has not been moved yet, so ContentPosition() is still the old place and the
        // difference is this tick's whole move.
        if (movement == ScrollMovement::Clamped)
            position += CalculateOffset(position - ContentPosition());
        SetContentPosition(position);
    }
    position = ContentPosition();
    if (dragging_ && inertia && hasPrevious_) {
        Vec2 measured = (position - previousPosition_) / dt;
        // Blends in a share of the newest speed, 20 % for a tick of 0.02 s, which evens out jerky
        // input. Holding the pointer still draws the velocity towards zero, so a pause before
        // release weakens the fling.
        velocity_ = glm::mix(velocity_, measured, std::min(dt * 10.0f, 1.0f));
    }
    if (hasPrevious_ && position != previousPosition_)
        onValueChanged.Raise(NormalizedPosition());
    previousPosition_ = position;
    hasPrevious_ = true;
}

void ScrollView::OnWake() {
    // The clip setting is copied to the viewport on waking; the other methods here do not pass on
    // a later change to `clipContent`.
    if (UiRect* view = Viewport())
        view->clipsChildren = clipContent;
    if (content && Viewport() && content->ParentRect() != Viewport())
        Log::Warning(
            "ScrollView '{}': its content '{}' is not a child of its viewport; scrolling will be off",
            GetObject().Name(), content->GetObject().Name());
}

void ScrollView::OnEnabled() {
    // Forgets the last position, so content moved while the view was off causes neither a change
    // event nor a false velocity on the first tick.
    hasPrevious_ = false;
    if (UiSystem* ui = UiSystem::Find())
        ui->RegisterTicker(*this);
}

void ScrollView::OnDisabled() {
    // Ends the drag here because no drag end may follow; OnDrag() then ignores further movement
    // until a new drag begins.
    dragging_ = false;
    velocity_ = Vec2(0.0f);
    if (UiSystem* ui = UiSystem::Find())
        ui->UnregisterTicker(*this);
}

}  // namespace ty
