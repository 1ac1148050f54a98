#include "engine/render/SceneGraphics.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/VirtualCamera.h"

namespace ty {

SceneGraphics* SceneGraphics::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<SceneGraphics>() : nullptr;
}

Light* SceneGraphics::MainLight() const {
    return lights_.Size() ? lights_.Items()[0] : nullptr;
}

VirtualCamera* SceneGraphics::LiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_.Items()) {
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->Activation() > best->Activation()))
            best = v;
    }
    return best;
}

void SceneGraphics::Frame(float deltaSeconds) {
    for (ParticleEffect* e : effects_.Items())
        e->Step(deltaSeconds);
    for (VirtualCamera* v : virtualCameras_.Items())
        v->UpdatePose();
    VirtualCamera* leading = LiveVirtualCamera();
    for (CameraBrain* b : brains_.Items())
        b->Step(deltaSeconds, leading);
}

}  // namespace ty

namespace ty {

SpriteRef SceneGraphics::RequestPicture(const SceneObject& subject, int width, int height,
                                        const Vec3& viewDirection, const Vec4& background) {
    TextureRef texture = Texture::Create(width, height, Vec4(0.0f), subject.Name() + " picture");
    PictureRequest request;
    request.subject = const_cast<SceneObject*>(&subject);
    request.texture = texture;
    request.viewDirection =
        glm::length(viewDirection) > kEpsilon ? glm::normalize(viewDirection) : Vec3(1, 0, 0);
    request.background = background;
    pictures_.push_back(std::move(request));
    return Sprite::Create(texture, subject.Name());
}

void SceneGraphics::EndOfFrame() {
    if (!hasRenderer_)
        pictures_.clear();
}

}  // namespace ty
