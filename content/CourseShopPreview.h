// CourseShopPreview: the shop's preview figure as a picture that turns slowly — the figure stands
// switched off (never seen by the course camera, never in the physics world) and is rendered offscreen
// into one texture, seen from a direction that goes round it, a few times a second while the image shows.
//
// Configuration: `subject` (the preview figure's root), `image`, `pixels`, `turnDegreesPerSecond`,
// `refreshSeconds`, `background`. The texture is made once, when the image first shows; each refresh
// re-queues a picture of the same texture, so turning allocates nothing. Headless runs keep an empty
// picture, as every offscreen picture does.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace content {

class ShopPreviewTurntable : public ty::Component {
  public:
    ty::Ref<ty::SceneObject> subject;
    ty::Ref<ty::Image> image;
    int pixels = 384;
    float turnDegreesPerSecond = 30.0f;
    float refreshSeconds = 1.0f / 15.0f;
    float viewHeight = -0.25f;  // the view's downward slope: the figure is seen a little from above
    ty::Vec4 background{0.93f, 0.9f, 0.84f, 1.0f};

    void OnEnabled() override;
    void OnFrame() override;

    float Angle() const { return angle_; }
    // The direction the figure is seen along at `angleDegrees` (0: from the front).
    ty::Vec3 ViewAt(float angleDegrees) const;

  private:
    void Refresh();

    ty::TextureRef texture_;
    float angle_ = 0.0f;
    float sinceRefresh_ = 0.0f;
};

}  // namespace content
