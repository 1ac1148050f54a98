// Sprite: a picture for interface images and particles — a texture of the renderer, the part of it to show
// and the picture's natural size in pixels. uvMin is the picture's top-left corner in the texture and uvMax
// its bottom-right (v runs down the texture, as in the font atlas).
//
// Texture 0 means "no texture": the image is drawn as a plain rectangle of its colour (the renderer's
// white pixel in the font atlas). Texture ids are the renderer's own; the interface only passes them on
// in its draw commands. No dependencies beyond the maths aliases.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Math.h"

namespace ty {

struct Sprite {
    uint32_t texture = 0;
    Vec2 uvMin{0.0f, 0.0f};
    Vec2 uvMax{1.0f, 1.0f};
    Vec2 size{0.0f, 0.0f};
    std::string name;

    bool HasTexture() const { return texture != 0; }
};

}  // namespace ty
