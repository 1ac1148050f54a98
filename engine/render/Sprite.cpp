/*
 * Builds shared sprites from a texture, a pixel rectangle and a pivot, and works out texture
 * coordinates on request by dividing by the texture's size. The shorter Create shows the whole
 * texture about its centre.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"

namespace ty {

SpriteRef Sprite::Create(TextureRef texture, std::string name) {
    if (!texture) {
        Log::Warning("sprite '{}' made without a texture; it shows nothing", name);
        auto s = std::make_shared<Sprite>();
        s->name_ = std::move(name);
        return s;
    }
    // Measured before the move below empties the reference.
    Vec4 rect(0.0f, 0.0f, float(texture->Width()), float(texture->Height()));
    return Create(std::move(texture), rect, Vec2(0.5f), std::move(name));
}

SpriteRef Sprite::Create(TextureRef texture, const Vec4& pixelRect, const Vec2& pivot, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name_ = name.empty() && texture ? texture->Name() : std::move(name);
    s->texture_ = std::move(texture);
    s->rect_ = pixelRect;
    s->pivot_ = pivot;
    return s;
}

Vec2 Sprite::UvMin() const {
    if (!texture_)
        return Vec2(0.0f);
    return Vec2(rect_.x / float(texture_->Width()), rect_.y / float(texture_->Height()));
}

Vec2 Sprite::UvMax() const {
    if (!texture_)
        return Vec2(1.0f);
    // The rectangle holds x, y, width and height: (32, 0, 64, 64) in a 128 by 128 texture ends at
    // (0.75, 0.5).
    return Vec2((rect_.x + rect_.z) / float(texture_->Width()),
                (rect_.y + rect_.w) / float(texture_->Height()));
}

}  // namespace ty
