// Sprite: a rectangle of a texture that the interface's Image (and anything 2D) shows.
//
// The rectangle is in texture pixels with its origin at the bottom left; the pivot is a fraction of the
// rectangle. Sprites are shared through SpriteRef; a sprite of a picture that is still being rendered
// shows the finished picture as soon as the texture's pixels arrive.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace ty {

class Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

class Sprite {
  public:
    // The whole texture.
    static SpriteRef Create(TextureRef texture, std::string name = {});
    // Part of it: x, y, width, height in pixels from the bottom left.
    static SpriteRef Create(TextureRef texture, const Vec4& pixelRect, const Vec2& pivot = Vec2(0.5f),
                            std::string name = {});

    const std::string& Name() const { return name_; }
    const TextureRef& GetTexture() const { return texture_; }
    Vec4 PixelRect() const { return rect_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 Size() const { return Vec2(rect_.z, rect_.w); }
    // Texture coordinates of the bottom-left and top-right corners.
    Vec2 UvMin() const;
    Vec2 UvMax() const;

  private:
    std::string name_;
    TextureRef texture_;
    Vec4 rect_{0.0f};
    Vec2 pivot_{0.5f};
};

}  // namespace ty
