// UiFonts: the interface's font atlas — DejaVu Sans regular and bold baked once per process into one RGBA
// texture on the CPU (so text can be measured and laid out headless), with a white pixel that untextured
// shapes sample.
//
// Configuration: the font files are /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf and DejaVuSans-Bold.ttf;
// glyphs are baked at kBakedSize pixels for Latin text. A missing file is logged and the built-in fallback
// font is used, so text still shows. Depends on Dear ImGui's font atlas (stb_truetype inside libimgui).
#pragma once

#include "engine/math/Math.h"

struct ImFont;
struct ImFontAtlas;

namespace ty {

class UiFonts {
  public:
    static constexpr float kBakedSize = 64.0f;

    static UiFonts& Shared();

    ImFont* Regular() const { return regular_; }
    ImFont* Bold() const { return bold_; }
    ImFontAtlas& Atlas() const { return *atlas_; }
    // RGBA32 pixels of the atlas (white glyphs with alpha coverage).
    const unsigned char* Pixels(int& width, int& height) const;
    // Texture coordinates of a fully white texel.
    Vec2 WhiteUv() const;

  private:
    UiFonts();
    ImFontAtlas* atlas_ = nullptr;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
};

}  // namespace ty
