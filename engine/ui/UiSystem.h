// UiSystem: the interface's engine system — it keeps the canvases, runs the event system in the after-input
// slot, steps widgets (scroll inertia, colour fades, interface particles) in the frame slot, and builds the
// frame's Dear ImGui draw data for the renderer on request. All of it runs headless.
//
// Draw order: canvases by ascending sortOrder (ties in the order they were enabled), each drawn depth-first
// (a parent before its children, earlier siblings first); what is drawn later is on top and is hit first.
// World canvases and emitters that follow 3D objects are seen through Camera::Main() (or through the
// view-projection that SetCameraProjection hands in instead). The font atlas is shared by the whole process;
// the renderer finds the system as its InterfaceOverlay, uploads FontAtlas() once and tells its texture id
// with SetFontTexture. Depends on Canvas, UiRect, Graphic, the painter, the event system, Input and
// engine/render (Camera, InterfaceOverlay).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Math.h"
#include "engine/render/InterfaceOverlay.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiEventSystem.h"

struct ImDrawData;

namespace ty {

class Canvas;
class Graphic;
class UiPainter;
class UiTicker;

class UiSystem : public EngineSystem, public InterfaceOverlay {
  public:
    UiSystem();
    ~UiSystem() override;

    // The current engine's interface system, or nullptr when it has none.
    static UiSystem* Find();
    // Whether the pointer is over any raycast-target widget this frame (false without a UiSystem); a
    // background catcher (Graphic::background) does not count.
    static bool PointerOverWidget();

    bool IsPointerOverWidget() const { return events_.PointerOverWidget(); }
    // Whether the current (or last) press began on a widget other than a background catcher. Read it
    // after this system's after-input slot: the course camera ignores presses that began on the interface.
    bool PressStartedOnWidget() const { return events_.PressStartedOnWidget(); }
    const UiEventSystem& Events() const { return events_; }
    // The topmost raycast-target graphic at a screen point, or nullptr.
    Graphic* Raycast(Vec2 screen);
    // Whether a widget other than a background catcher lies at a screen point, so that a press there is
    // the interface's alone. It casts on its own, so it holds before the event system has run this frame
    // (the press router asks it before this system's after-input slot).
    bool CoversScreenPoint(Vec2 screen);

    // Replaces Camera::Main() as the view of world canvases: `source` writes a projection × view matrix and
    // returns true, or false when there is nothing to see through.
    void SetCameraProjection(std::function<bool(Mat4& viewProjection)> source);
    bool CameraViewProjection(Mat4& viewProjection) const;
    // A 3D point through the camera projection to screen points; false without a camera or behind it.
    bool WorldToScreen(const Vec3& world, Vec2& screen) const;

    // Fills the draw lists for every canvas and returns them (valid until the next call).
    const ImDrawData* BuildDrawData() override;
    const unsigned char* FontAtlas(int& width, int& height) const override;
    void SetFontTexture(void* textureId) override;
    void* FontTexture() const;

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    void RegisterTicker(UiTicker& ticker);
    void UnregisterTicker(UiTicker& ticker);
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

    void AfterInput() override;
    void Frame(float deltaSeconds) override;
    void SceneUnloading() override;

  private:
    struct DrawEntry {
        Graphic* graphic;
        int clip;  // index into clips_, or -1
    };
    void SortCanvases();
    void Collect();
    void Visit(class Transform& t, int clip);

    std::vector<Canvas*> canvases_;
    std::vector<UiTicker*> tickers_;
    std::vector<DrawEntry> entries_;
    std::vector<Rect> clips_;
    std::function<bool(Mat4&)> cameraProjection_;
    std::unique_ptr<UiPainter> painter_;
    UiEventSystem events_;
    bool stepping_ = false;
    bool tickersDirty_ = false;
};

}  // namespace ty
