/*
 * Flattens the active canvas trees into one back-to-front list of graphics, each with the index of
 * its clip rectangle. Drawing walks that list forwards and hit testing walks it backwards, so what
 * is painted last is hit first. Both rebuild it through Collect into the same entries_ and clips_,
 * so neither may run inside the other's loop. Tickers are stepped separately in the frame slot,
 * from a list that tolerates removals while it is being walked.
 */
#include "engine/ui/UiSystem.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTicker.h"

namespace ty {

UiSystem::UiSystem() : painter_(std::make_unique<UiPainter>()) {
    canvases_.reserve(16);
    tickers_.reserve(256);
    entries_.reserve(512);
    clips_.reserve(32);
}

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<UiSystem>() : nullptr;
}

bool UiSystem::PointerOverWidget() {
    UiSystem* ui = Find();
    return ui && ui->IsPointerOverWidget();
}

void UiSystem::SetCameraProjection(std::function<bool(Mat4&)> source) {
    cameraProjection_ = std::move(source);
}

bool UiSystem::CameraViewProjection(Mat4& viewProjection) const {
    // An installed source replaces the main camera entirely: when it returns false there is no
    // fallback to Camera::Main().
    if (cameraProjection_)
        return cameraProjection_(viewProjection);
    Camera* camera = Camera::Main();
    if (!camera)
        return false;
    viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    return true;
}

bool UiSystem::WorldToScreen(const Vec3& world, Vec2& screen) const {
    Mat4 viewProjection;
    if (!CameraViewProjection(viewProjection))
        return false;
    Vec4 clip = viewProjection * Vec4(world, 1.0f);
    // Points at or behind the eye have w near zero or negative, and dividing by it would blow up
    // or mirror them onto the screen.
    if (clip.w <= 1e-6f)
        return false;
    Vec2 ndc = Vec2(clip) / clip.w;
    // Maps -1..1 to 0..size without flipping y: on an 800 by 600 screen, ndc (0, 0) gives (400,
    // 300) and (-1, -1) gives (0, 0).
    screen = (ndc + Vec2(1.0f)) * 0.5f * Vec2(float(Screen::Width()), float(Screen::Height()));
    return true;
}

void UiSystem::RegisterCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::RegisterTicker(UiTicker& ticker) {
    if (std::find(tickers_.begin(), tickers_.end(), &ticker) == tickers_.end())
        tickers_.push_back(&ticker);
}

void UiSystem::UnregisterTicker(UiTicker& ticker) {
    for (UiTicker*& t : tickers_) {
        if (t == &ticker) {
            // The slot is only blanked here because a ticker may unregister from inside a UiStep;
            // erasing then would shift the elements under Frame's index and skip one. Frame
            // compacts the list once its loop is over.
            t = nullptr;
            tickersDirty_ = true;
        }
    }
    if (!stepping_ && tickersDirty_) {
        std::erase(tickers_, nullptr);
        tickersDirty_ = false;
    }
}

void UiSystem::SortCanvases() {
    // Insertion sort: stable, allocation-free, and the list is nearly always sorted already.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        size_t j = i;
        while (j > 0 && canvases_[j - 1]->sortOrder > c->sortOrder) {
            canvases_[j] = canvases_[j - 1];
            --j;
        }
        canvases_[j] = c;
    }
}

void UiSystem::Visit(Transform& t, int clip) {
    SceneObject& object = t.GetObject();
    // Returning here drops the whole subtree, so children of an inactive object are neither drawn
    // nor hit.
    if (!object.IsActive())
        return;
    UiRect* rect = object.Get<UiRect>();
    if (rect) {
        rect->Sync();
        // These entries take the inherited clip, not childClip: a clipping rect limits its
        // descendants but not its own graphics.
        for (Graphic* graphic : rect->Graphics())
            entries_.push_back(DrawEntry{graphic, clip});
    }
    int childClip = clip;
    if (rect && rect->clipsChildren) {
        Rect area = rect->ScreenRect();
        // Intersecting with the inherited area lets one index stand for every clipping ancestor: x
        // 0..100 around x 50..150 leaves 50..100.
        if (clip >= 0)
            area = area.Intersect(clips_[size_t(clip)]);
        clips_.push_back(area);
        childClip = int(clips_.size()) - 1;
    }
    for (Transform* child : t.Children())
        Visit(*child, childClip);
}

void UiSystem::Collect() {
    SortCanvases();
    entries_.clear();
    clips_.clear();
    for (Canvas* canvas : canvases_) {
        if (!canvas->IsActiveAndEnabled())
            continue;
        if (canvas->Rect().GetCanvas() != canvas)
            continue;  // inside another canvas: drawn as part of it
        canvas->Sync();
        Visit(canvas->GetTransform(), -1);
    }
}

Graphic* UiSystem::Raycast(Vec2 screen) {
    UiRect::LayoutPass pass;
    Collect();
    for (size_t i = entries_.size(); i-- > 0;) {
        const DrawEntry& e = entries_[i];
        Graphic* g = e.graphic;
        if (!g->raycastTarget)
            continue;
        // A graphic scrolled out of its clip area must not take the press, even though its own
        // rect still contains the point.
        if (e.clip >= 0 && !clips_[size_t(e.clip)].Contains(screen))
            continue;
        UiRect* rect = g->Rect();
        Vec2 local;
        if (rect && rect->ScreenPointToLocal(screen, local) && g->HitTest(local))
            return g;
    }
    return nullptr;
}

bool UiSystem::CoversScreenPoint(Vec2 screen) {
    const Graphic* top = Raycast(screen);
    // Only the topmost hit counts, so a background catcher on top gives false even with a widget
    // beneath it.
    return top && !top->background;
}

void UiSystem::AfterInput() {
    events_.Process(*this, Engine::Current().GetInput());
}

void UiSystem::Frame(float) {
    // The parameter is ignored in favour of real time, capped so that a long stall does not become
    // one huge step.
    float dt = std::min(Time::RealDelta(), Time::MaxFrameDelta());
    stepping_ = true;
    // Indexing and rereading the size keep the loop valid when a UiStep registers a ticker and the
    // vector reallocates; the newcomer is stepped in this same pass.
    for (size_t i = 0; i < tickers_.size(); ++i) {
        if (UiTicker* t = tickers_[i])
            t->UiStep(dt);
    }
    stepping_ = false;
    if (tickersDirty_) {
        std::erase(tickers_, nullptr);
        tickersDirty_ = false;
    }
}

void UiSystem::SceneUnloading() {
    events_.Reset();
}

const ImDrawData* UiSystem::BuildDrawData() {
    UiRect::LayoutPass pass;
    Collect();
    painter_->BeginFrame(Vec2(float(Screen::Width()), float(Screen::Height())), Screen::PixelScale(),
                         FontTexture());
    for (const DrawEntry& e : entries_) {
        UiRect* rect = e.graphic->Rect();
        if (!rect)
            continue;
        // This pointer into clips_ holds because the vector stops growing once Collect has
        // returned.
        const Rect* clip = e.clip >= 0 ? &clips_[size_t(e.clip)] : nullptr;
        if (clip && !rect->ScreenRect().Overlaps(*clip) && !e.graphic->DrawsOutsideRect())
            continue;  // scrolled out of its viewport
        painter_->SetClip(clip);
        glm::mat3 m = rect->LocalToScreenMatrix();
        if (m == glm::mat3(0.0f))
            continue;  // a world canvas with no camera to see it through
        painter_->SetTransform(m, rect->ScreenScale());
        e.graphic->Draw(*painter_);
    }
    painter_->SetClip(nullptr);
    return painter_->EndFrame();
}

const unsigned char* UiSystem::FontAtlas(int& width, int& height) const {
    return UiFonts::Shared().Pixels(width, height);
}

void UiSystem::SetFontTexture(void* textureId) {
    UiFonts::Shared().Atlas().TexID = textureId;
}

void* UiSystem::FontTexture() const {
    return UiFonts::Shared().Atlas().TexID;
}

}  // namespace ty
