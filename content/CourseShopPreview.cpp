/*
 * Shows a subject turning on an image by taking still pictures of it. OnEnabled requests the first
 * picture and keeps its texture; OnFrame turns the angle and, each time refreshSeconds has passed,
 * has Refresh queue a new picture into that same texture, so the sprite is set once.
 */
#include "content/CourseShopPreview.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/SceneGraphics.h"

namespace content {

// Before normalising, 0 degrees gives (0, viewHeight, -1) and 90 gives (-1, viewHeight, 0).
ty::Vec3 ShopPreviewTurntable::ViewAt(float angleDegrees) const {
    const float a = glm::radians(angleDegrees);
    // From the front (+z, where the figure faces) the view runs along -z.
    return glm::normalize(ty::Vec3(-std::sin(a), viewHeight, -std::cos(a)));
}

void ShopPreviewTurntable::OnEnabled() {
    ty::SceneGraphics* graphics = ty::SceneGraphics::Find();
    if (!graphics || !subject || !image)
        return;
    if (!texture_) {
        const ty::Sprite sprite =
            graphics->RequestPicture(*subject, pixels, pixels, ViewAt(angle_), background);
        texture_ = graphics->FindTexture(sprite.texture);
        image->SetSprite(sprite);
    } else {
        Refresh();
    }
    sinceRefresh_ = 0.0f;
}

void ShopPreviewTurntable::OnFrame() {
    const float dt = ty::Time::Delta();
    // Wrapping keeps the angle small, so long sessions lose no float precision.
    angle_ = std::fmod(angle_ + turnDegreesPerSecond * dt, 360.0f);
    sinceRefresh_ += dt;
    if (sinceRefresh_ < refreshSeconds)
        return;
    sinceRefresh_ = 0.0f;
    Refresh();
}

void ShopPreviewTurntable::Refresh() {
    ty::SceneGraphics* graphics = ty::SceneGraphics::Find();
    if (!graphics || !subject || !texture_)
        return;
    ty::PictureRequest request;
    request.subject = subject.Get();
    request.texture = texture_;
    request.viewDirection = ViewAt(angle_);
    request.background = background;
    graphics->PendingPictures().push_back(request);
}

}  // namespace content
