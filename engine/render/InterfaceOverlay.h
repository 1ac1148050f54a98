// InterfaceOverlay: what the renderer draws over the scene in screen space — the interface's Dear ImGui
// draw data and the font atlas its texture coordinates refer to.
//
// The interface (engine/ui's UiSystem) implements it and the window loop tells the renderer how to find it
// (RenderSystem::SetInterfaceSource), so render needs nothing of the interface and the interface may sit
// above render. The renderer uploads FontAtlas() once and hands its texture id back with SetFontTexture
// before every BuildDrawData. Depends on nothing.
#pragma once

struct ImDrawData;

namespace ty {

class InterfaceOverlay {
  public:
    virtual ~InterfaceOverlay() = default;
    // RGBA pixels, rows from the top; null when there is no atlas.
    virtual const unsigned char* FontAtlas(int& width, int& height) const = 0;
    virtual void SetFontTexture(void* textureId) = 0;
    // The frame's draw lists (valid until the next call), or null when there is nothing to draw.
    virtual const ImDrawData* BuildDrawData() = 0;
};

}  // namespace ty
