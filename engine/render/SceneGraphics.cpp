/*
 * Advances the scene state that must move each frame without GL, and hands out texture ids and
 * pictures of objects. Frame runs particles, then virtual camera poses, then the brains that
 * follow the leading camera. Sprites carry a number from TextureId, which FindTexture turns back
 * into the texture. RequestPicture creates its texture at once and queues a request for the
 * renderer to fill it; EndOfFrame empties that queue when no renderer has announced itself.
 */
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

// A linear scan, null when no virtual camera is on. With priorities 5, 10, 10 and activations 7,
// 2, 4 the third wins: activation counts only between equal priorities.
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
    // Chosen once, after the poses are updated, so every brain gets the same leader with this
    // frame's pose.
    VirtualCamera* leading = LiveVirtualCamera();
    for (CameraBrain* b : brains_.Items())
        b->Step(deltaSeconds, leading);
}

}  // namespace ty

namespace ty {

uint32_t SceneGraphics::TextureId(const TextureRef& texture) {
    if (!texture)
        return 0;
    auto it = textureIds_.find(texture.get());
    if (it != textureIds_.end())
        return it->second;
    textures_.push_back(texture);
    // The id is the position plus one, so the first texture gets 1 and 0 stays free for none. The
    // reference kept in textures_ also stops a raw pointer key from being reused by another
    // texture.
    const uint32_t id = uint32_t(textures_.size());
    textureIds_.emplace(texture.get(), id);
    return id;
}

const TextureRef& SceneGraphics::FindTexture(uint32_t id) const {
    static const TextureRef none;
    return id >= 1 && id <= textures_.size() ? textures_[id - 1] : none;
}

Sprite SceneGraphics::SpriteOf(const TextureRef& texture, std::string name) {
    Sprite s;
    s.texture = TextureId(texture);
    if (texture) {
        s.uvMin = Vec2(0.0f, 1.0f);
        s.uvMax = Vec2(1.0f, 0.0f);
        s.size = Vec2(float(texture->Width()), float(texture->Height()));
        s.name = name.empty() ? texture->Name() : std::move(name);
    }
    return s;
}

Sprite SceneGraphics::RequestPicture(const SceneObject& subject, int width, int height,
                                     const Vec3& viewDirection, const Vec4& background) {
    TextureRef texture = Texture::Create(width, height, Vec4(0.0f), subject.Name() + " picture");
    PictureRequest request;
    request.subject = const_cast<SceneObject*>(&subject);
    request.texture = texture;
    // Normalising a vector of almost no length would divide by about zero, so such a direction
    // becomes +X.
    request.viewDirection =
        glm::length(viewDirection) > kEpsilon ? glm::normalize(viewDirection) : Vec3(1, 0, 0);
    request.background = background;
    pictures_.push_back(std::move(request));
    return SpriteOf(texture, subject.Name());
}

Sprite SceneGraphics::RequestPictureOnce(const std::string& key, const SceneObject& subject, int width,
                                         int height, const Vec3& viewDirection, const Vec4& background) {
    // Only the key and size identify a picture: "tree" at 256 by 128 is stored as "tree@256x128".
    // A later request with another subject, direction or background still gets the first one.
    const std::string full = key + "@" + std::to_string(width) + "x" + std::to_string(height);
    if (auto it = picturesByKey_.find(full); it != picturesByKey_.end())
        return it->second;
    Sprite sprite = RequestPicture(subject, width, height, viewDirection, background);
    picturesByKey_.emplace(full, sprite);
    return sprite;
}

void SceneGraphics::EndOfFrame() {
    if (!hasRenderer_)
        pictures_.clear();
}

}  // namespace ty
