/*
 * Works out where a rectangle lies in its parent and on the screen. A layout query first syncs,
 * which asks for the parent's rectangle, which syncs the parent in turn, up to a screen canvas or
 * an object without a parent rectangle. The transform stores the pivot's position and
 * lastReference_ the anchor point it was measured from, so the two must change together. Screen
 * queries go through one 3x3 matrix that serves flat and perspective canvases alike.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace ty {

namespace {

bool IsScreenCanvasRect(const UiRect& rect) {
    const Canvas* canvas = rect.Get<Canvas>();
    return canvas && canvas->mode == CanvasMode::Screen;
}

Vec2 Apply(const glm::mat3& h, Vec2 p, float* wOut = nullptr) {
    Vec3 q = h * Vec3(p, 1.0f);
    if (wOut)
        *wOut = q.z;
    if (std::abs(q.z) < 1e-12f)
        return Vec2(0.0f);
    return Vec2(q.x, q.y) / q.z;
}

}  // namespace

UiRect* UiRect::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->GetObject().Get<UiRect>() : nullptr;
}

Canvas* UiRect::GetCanvas() const {
    // The outermost canvas rules: a canvas inside another is laid out like any rectangle.
    Canvas* found = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (Canvas* c = t->GetObject().Get<Canvas>())
            found = c;
    }
    return found;
}

Rect UiRect::ParentLocalRect() const {
    UiRect* parent = ParentRect();
    return parent ? parent->LocalRect() : Rect{};
}

// With a parent spanning -400 to 400 in x and both anchors at 1, the reference is x = 400; anchors
// 0 and 1 with pivot 0.5 give 0.
Vec2 UiRect::AnchorReference() const {
    Rect p = ParentLocalRect();
    Vec2 boxMin = p.min + anchorMin_ * p.Size();
    Vec2 boxMax = p.min + anchorMax_ * p.Size();
    return boxMin + (boxMax - boxMin) * pivot_;
}

void UiRect::Sync() const {
    if (IsScreenCanvasRect(*this)) {
        Get<Canvas>()->Sync();
        return;
    }
    Vec2 reference = AnchorReference();
    // The first sync only records the reference: the transform's position is taken as already
    // right for the present parent size.
    if (!synced_) {
        lastReference_ = reference;
        synced_ = true;
        return;
    }
    if (reference != lastReference_) {
        Transform& t = GetTransform();
        Vec3 p = t.LocalPosition();
        // If the parent widens from 800 to 1000 around a central pivot, a right-anchored reference
        // goes from 400 to 500 and the transform moves by the same 100.
        Vec2 shifted = Vec2(p) + (reference - lastReference_);
        t.SetLocalPosition(Vec3(shifted, p.z));
        lastReference_ = reference;
    }
}

Vec2 UiRect::AnchoredPosition() const {
    Sync();
    return Vec2(GetTransform().LocalPosition()) - AnchorReference();
}

void UiRect::SetAnchoredPosition(Vec2 position) {
    Sync();
    Vec2 reference = AnchorReference();
    // Stored along with the position; a stale reference would make the next Sync shift the
    // transform again.
    lastReference_ = reference;
    synced_ = true;
    Transform& t = GetTransform();
    t.SetLocalPosition(Vec3(reference + position, t.LocalPosition().z));
}

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
    // Read before the anchors change, since the anchored position is measured from them.
    Vec2 anchored = AnchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(anchored);
}

void UiRect::SetPivot(Vec2 pivot) {
    Vec2 anchored = AnchoredPosition();
    pivot_ = pivot;
    SetAnchoredPosition(anchored);
}

void UiRect::SetSizeDelta(Vec2 delta) {
    Sync();
    sizeDelta_ = delta;
}

Vec2 UiRect::Size() const {
    if (IsScreenCanvasRect(*this))
        return Get<Canvas>()->Size();
    Vec2 parentSize = ParentLocalRect().Size();
    // Anchors 0 and 1 in an 800-wide parent with a delta of -20 give 780.
    return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
}

void UiRect::SetSize(Vec2 size) {
    Vec2 parentSize = ParentLocalRect().Size();
    SetSizeDelta(size - (anchorMax_ - anchorMin_) * parentSize);
}

void UiRect::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    Sync();
    Rect p = ParentLocalRect();
    Vec2 boxMin = p.min + anchorMin_ * p.Size();
    Vec2 boxMax = p.min + anchorMax_ * p.Size();
    Vec2 edgeMin = boxMin + offsetMin;
    Vec2 edgeMax = boxMax + offsetMax;
    // In x, with a parent from -400 to 400, anchors 0 and 1 and pivot 0.5, offsets 10 and -30 give
    // a delta of -40, edges at -390 and 370, and a pivot at -10.
    sizeDelta_ = offsetMax - offsetMin;
    Vec2 pivotAt = edgeMin + (edgeMax - edgeMin) * pivot_;
    SetAnchoredPosition(pivotAt - AnchorReference());
}

void UiRect::Configure(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta) {
    Sync();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    // Comes last because it measures from the new anchors and pivot.
    SetAnchoredPosition(anchoredPosition);
}

Rect UiRect::LocalRect() const {
    Sync();
    Vec2 size = Size();
    Vec2 min = -size * pivot_;
    return Rect{min, min + size};
}

bool UiRect::WorldToScreenMatrix(glm::mat3& out) const {
    Canvas* canvas = GetCanvas();
    if (canvas)
        canvas->Sync();
    Sync();
    Mat4 world = GetTransform().LocalToWorld();
    if (!canvas || canvas->mode == CanvasMode::Screen) {
        // World coordinates under a screen canvas are screen points; depth is dropped.
        out = glm::mat3(Vec3(world[0].x, world[0].y, 0.0f), Vec3(world[1].x, world[1].y, 0.0f),
                        Vec3(world[3].x, world[3].y, 1.0f));
        return true;
    }
    UiSystem* ui = UiSystem::Find();
    Mat4 viewProjection;
    if (!ui || !ui->CameraViewProjection(viewProjection))
        return false;
    Mat4 clip = viewProjection * world;
    float halfW = float(Screen::Width()) * 0.5f;
    float halfH = float(Screen::Height()) * 0.5f;
    // Maps clip -1..1 to 0..width while still multiplied by w, which leaves the division to Apply:
    // on a 1920-wide screen x = 0.5 with w = 1 gives 960 * 1.5 = 1440.
    auto column = [&](int c) {
        Vec4 v = clip[c];
        return Vec3(halfW * (v.x + v.w), halfH * (v.y + v.w), v.w);
    };
    // Column 2 is left out because points on the rectangle have local z = 0.
    out = glm::mat3(column(0), column(1), column(3));
    return true;
}

glm::mat3 UiRect::LocalToScreenMatrix() const {
    glm::mat3 m(1.0f);
    if (!WorldToScreenMatrix(m))
        return glm::mat3(0.0f);
    return m;
}

Vec2 UiRect::LocalPointToScreen(Vec2 local) const {
    return Apply(LocalToScreenMatrix(), local);
}

bool UiRect::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    glm::mat3 m;
    if (!WorldToScreenMatrix(m))
        return false;
    // A plane seen edge-on collapses to a line, and its matrix has no inverse.
    if (std::abs(glm::determinant(m)) < 1e-12f)
        return false;
    Vec3 q = glm::inverse(m) * Vec3(screen, 1.0f);
    if (std::abs(q.z) < 1e-12f)
        return false;
    Vec2 candidate = Vec2(q.x, q.y) / q.z;
    // A point behind the camera maps onto the plane too; it cannot be seen, so it is no hit.
    float w = 0.0f;
    Apply(m, candidate, &w);
    if (w <= 0.0f)
        return false;
    local = candidate;
    return true;
}

bool UiRect::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocal(screen, local) && LocalRect().Contains(local);
}

void UiRect::ScreenCorners(Vec2 (&corners)[4]) const {
    glm::mat3 m = LocalToScreenMatrix();
    Rect r = LocalRect();
    corners[0] = Apply(m, r.min);
    corners[1] = Apply(m, Vec2(r.min.x, r.max.y));
    corners[2] = Apply(m, r.max);
    corners[3] = Apply(m, Vec2(r.max.x, r.min.y));
}

Rect UiRect::ScreenRect() const {
    Vec2 c[4];
    ScreenCorners(c);
    Rect r{c[0], c[0]};
    for (const Vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

float UiRect::ScreenScale() const {
    glm::mat3 m = LocalToScreenMatrix();
    Vec2 center = LocalRect().Center();
    // Measured over one unit at the centre, because under perspective the scale varies across the
    // rectangle.
    return glm::length(Apply(m, center + Vec2(1.0f, 0.0f)) - Apply(m, center));
}

}  // namespace ty
