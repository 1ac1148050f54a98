// UiRect: the rectangle of an interface element, laid out inside its parent's rectangle.
//
// Anchors (0..1 fractions of the parent rectangle) give an anchor box; the rectangle's pivot (a 0..1 point
// of its own rectangle) sits at the anchored position from the anchor box's pivot point, and its size is the
// anchor box's size plus `SizeDelta()` (so with both anchors equal the size is the size delta).
//
// The object's Transform carries the pivot's local position (relative to the parent rectangle's pivot, in
// the parent's units), the rotation and the scale: moving the transform moves the rectangle, and the
// anchored position is read back from it. When the parent rectangle changes size the transform is shifted
// so the anchored position stays (a rectangle anchored to a corner stays at that corner). Local rectangle
// coordinates are relative to the pivot, x right, y up. Screen points: origin bottom left, y up.
//
// Depends on Canvas (screen mapping) and, for world canvases, the UiSystem's camera projection.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace ty {

class Canvas;
class Graphic;

class UiRect : public Component {
  public:
    // Room for a rectangle's graphics is taken when it is made (a pooled copy with its scene), so a graphic
    // that introduces itself in play allocates nothing.
    UiRect() { graphics_.reserve(kGraphicsKept); }
    // A copy takes the layout; its canvas and graphics introduce themselves when they wake.
    UiRect(const UiRect& other)
        : Component(other),
          clipsChildren(other.clipsChildren),
          anchorMin_(other.anchorMin_),
          anchorMax_(other.anchorMax_),
          pivot_(other.pivot_),
          sizeDelta_(other.sizeDelta_),
          lastReference_(other.lastReference_),
          synced_(other.synced_) {
        graphics_.reserve(kGraphicsKept);
    }

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    Vec2 AnchoredPosition() const;

    // These keep the anchored position (the rectangle moves with its new anchor box or pivot).
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchorMin(Vec2 min) { SetAnchors(min, anchorMax_); }
    void SetAnchorMax(Vec2 max) { SetAnchors(anchorMin_, max); }
    void SetPivot(Vec2 pivot);
    void SetAnchoredPosition(Vec2 position);
    void SetSizeDelta(Vec2 delta);
    // The rectangle's size in its own units; SetSize keeps the anchors and changes the size delta.
    Vec2 Size() const;
    void SetSize(Vec2 size);
    // Distances of the lower-left and upper-right edges from the anchor box's corners (a stretched element
    // with offsets (10, 10) and (-10, -10) keeps a 10-unit margin).
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Everything at once: anchors, pivot, anchored position, size delta.
    void Configure(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

    // The rectangle in its own local space (relative to the pivot, before rotation and scale).
    Rect LocalRect() const;
    // True when children are drawn and hit only inside this rectangle (scroll view viewports).
    bool clipsChildren = false;

    // The homography from local (x, y, 1) to screen (x w, y w, w), y up; affine for screen canvases.
    glm::mat3 LocalToScreenMatrix() const;
    Vec2 LocalPointToScreen(Vec2 local) const;
    // The screen point on the rectangle's plane as a local point; false when the point cannot be seen on
    // the plane (a world canvas seen edge-on or from behind, or no camera projection for it).
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // Corners on the screen: bottom left, top left, top right, bottom right.
    void ScreenCorners(Vec2 (&corners)[4]) const;
    // The screen-aligned bounds of the corners.
    Rect ScreenRect() const;
    // Screen points per local unit along x at the rectangle (for crisp text).
    float ScreenScale() const;

    Canvas* GetCanvas() const;
    UiRect* ParentRect() const;
    // The canvas on this very object, if any (set by the canvas itself).
    Canvas* OwnCanvas() const;
    // Graphics on this object that are on, in the order they were enabled (kept by the graphics).
    const std::vector<Graphic*>& Graphics() const { return graphics_; }

    // Re-anchors the transform after a parent resize; every query does it first.
    void Sync() const;

    void OnParentChanged() override;

    // While the interface walks its canvases (raycast, drawing) nothing moves, so each rectangle works out
    // its layout once per walk. Outside a walk every query is fresh.
    class LayoutPass {
      public:
        LayoutPass();
        ~LayoutPass();
        LayoutPass(const LayoutPass&) = delete;
        LayoutPass& operator=(const LayoutPass&) = delete;
    };

  private:
    Vec2 AnchorReference(const Rect& parent) const;
    // The parent's local rectangle, after re-anchoring this rectangle against it.
    Rect SyncedParentRect() const;
    Rect ParentLocalRect() const;
    bool WorldToScreenMatrix(glm::mat3& out) const;
    bool ComputeWorldToScreen(glm::mat3& out) const;

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f};
    mutable Vec2 lastReference_{0.0f};
    mutable bool synced_ = false;
    mutable uint64_t rectStamp_ = 0;
    mutable uint64_t matrixStamp_ = 0;
    mutable Rect cachedRect_;
    mutable glm::mat3 cachedMatrix_{1.0f};
    mutable bool cachedMatrixOk_ = false;
    // Look-ups cached until the object moves to another parent.
    mutable Ref<UiRect> parentRect_;
    mutable Ref<Canvas> canvas_;
    mutable bool parentLooked_ = false;
    Ref<Canvas> ownCanvas_;
    static constexpr size_t kGraphicsKept = 2;
    std::vector<Graphic*> graphics_;
    friend class Canvas;
    friend class Graphic;
};

}  // namespace ty
