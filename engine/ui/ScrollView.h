// ScrollView: a viewport that shows part of a larger content rectangle, moved by dragging (vertically,
// horizontally or both), with inertia after release, an elastic edge (or a clamped one, or none) and
// clipping of the content to the viewport. The wheel scrolls it too while the pointer is over it.
//
// The content rectangle must be a child of the viewport (the viewport defaults to the scroll view's own
// rectangle). Content smaller than the viewport rests at the viewport's top (vertical) and left
// (horizontal) edge. Motion runs in real time in the UiSystem's frame slot: while dragging, the velocity
// follows the content's motion; after release it decays by `decelerationRate` per second (0.135: to 13.5 %
// after one second) and stops below 1 unit per second; an edge pulled past springs back within about
// `elasticity` seconds. Normalized position: 0..1 per axis, x from the left, y from the bottom (1 = top).
// The drag hooks are virtual so a subclass can refuse drags (a list that scrolls only while the pointer is
// inside it). Depends on UiRect, the event system and the UiSystem.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTicker.h"

namespace ty {

enum class ScrollMovement { Elastic, Clamped, Unrestricted };

class ScrollView : public Component, public DragHandler, public ScrollHandler, public UiTicker {
  public:
    ScrollView() = default;
    // Listeners and motion belong to the original; a copy takes the configuration.
    ScrollView(const ScrollView& other)
        : Component(other),
          DragHandler(other),
          ScrollHandler(other),
          UiTicker(other),
          content(other.content),
          viewport(other.viewport),
          horizontal(other.horizontal),
          vertical(other.vertical),
          movement(other.movement),
          elasticity(other.elasticity),
          inertia(other.inertia),
          decelerationRate(other.decelerationRate),
          scrollSensitivity(other.scrollSensitivity),
          clipContent(other.clipContent) {}

    Ref<UiRect> content;
    Ref<UiRect> viewport;
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movement = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 60.0f;  // canvas units per wheel step
    bool clipContent = true;
    Event<Vec2> onValueChanged;  // the normalized position, whenever the content moves

    bool IsDragging() const { return dragging_; }
    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = Vec2(0.0f); }
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    // The content's bounds in the viewport's local space.
    Rect ContentBounds() const;
    UiRect* Viewport() const;

    void OnDragBegin(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent& event) override;
    void OnScroll(Vec2 screenPoint, float steps) override;
    void UiStep(float realDelta) override;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

  protected:
    // How far the content must move (after `delta`) to sit within the viewport's edges.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 position);

  private:
    Vec2 ContentPosition() const;

    Vec2 velocity_{0.0f};
    Vec2 pointerStart_{0.0f};
    Vec2 contentStart_{0.0f};
    Vec2 previousPosition_{0.0f};
    bool dragging_ = false;
    bool hasPrevious_ = false;
};

}  // namespace ty
