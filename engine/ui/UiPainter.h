// UiPainter: turns widgets' drawing into Dear ImGui draw lists for the renderer.
//
// Widgets draw in their rectangle's local space (y up); the painter maps every vertex through the widget's
// local-to-screen homography and flips it into ImGui's convention: screen points with the origin at the top
// left and y down, DisplaySize = the screen, FramebufferScale = pixels per point. Indices are 16-bit, so a
// list that would pass 65 535 vertices is closed and a new one begun (every ImDrawCmd::VtxOffset is 0).
// Untextured shapes sample the font atlas's white pixel. Texture ids are the sprites' own; the font atlas's
// is whatever the renderer set (UiSystem::SetFontTexture). The lists keep their memory between frames, so a
// warmed-up frame allocates nothing. Depends on Dear ImGui (draw lists, fonts), UiFonts, TextLayout.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

struct ImDrawData;
struct ImDrawList;
struct ImDrawListSharedData;

namespace ty {

struct Sprite;

class UiPainter {
  public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    void BeginFrame(Vec2 screenSize, float pixelScale, void* fontTexture);
    const ImDrawData* EndFrame();
    const ImDrawData* DrawData() const;

    // The current widget's mapping from local (y up) to screen points (y up), and its screen points per
    // local unit.
    void SetTransform(const glm::mat3& localToScreen, float screenScale);
    // Screen-space clipping (y up); nullptr for none.
    void SetClip(const Rect* screenClip);

    // The sprite's whole picture (or plain colour) stretched over `r`.
    void FillRect(const Rect& r, Vec4 color, const Sprite* sprite = nullptr);
    // The part `part` (fractions 0..1 of `r`) of the rectangle, with the matching part of the sprite.
    void FillRectPart(const Rect& r, const Rect& part, Vec4 color, const Sprite* sprite = nullptr);
    // A convex fan: points[0] is the centre; texture coordinates follow each point's place in `r`.
    void FillFan(const Rect& r, const Vec2* points, int count, Vec4 color, const Sprite* sprite = nullptr);
    // A quad given by its four corners (any order around), sprite over it as for FillRect.
    void FillQuad(const Vec2 (&corners)[4], Vec4 color, const Sprite* sprite = nullptr);
    void DrawText(std::string_view text, const Rect& box, const TextStyle& style, Vec4 color);

  private:
    void Reserve(int indices, int vertices);
    // Begins a new list when `vertices` more would not fit in 16-bit indices.
    void EnsureRoom(int vertices);
    void UseTexture(void* texture);
    Vec2 ToDraw(Vec2 local) const;
    void WriteVertex(Vec2 local, Vec2 uv, unsigned int color);
    void DrawLine(const TextLine& line, Vec2 topLeft, float size, bool bold, unsigned int color);

    std::unique_ptr<ImDrawListSharedData> shared_;
    std::vector<std::unique_ptr<ImDrawList>> lists_;
    std::vector<ImDrawList*> used_;
    std::unique_ptr<ImDrawData> data_;
    ImDrawList* list_ = nullptr;
    glm::mat3 transform_{1.0f};
    float scale_ = 1.0f;
    Vec2 screen_{0.0f};
    void* fontTexture_ = nullptr;
    void* texture_ = nullptr;
    Rect clip_{};
    bool clipped_ = false;
    friend struct TextLineDrawer;
};

}  // namespace ty
