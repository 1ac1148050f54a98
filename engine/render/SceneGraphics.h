// SceneGraphics: the window-free half of rendering — which renderers, lights, particle effects, lines and
// virtual cameras are on — and the per-frame steps that must run headless too (particles, camera blends).
//
// Add it to every engine (window or headless): engine.AddSystem<ty::SceneGraphics>(). Components join its
// lists in OnEnabled and leave in OnDisabled, so the lists hold exactly what is active and enabled. The
// RenderSystem (window only) draws from these lists. Its Frame slot runs after every component's OnFrame.
#pragma once

#include <vector>

#include <string>
#include <unordered_map>
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace ty {

class MeshRenderer;
class Light;
class ParticleEffect;
class LineRenderer;
class VirtualCamera;
class CameraBrain;
class SceneObject;

// A picture of an object (usually a template) waiting for the renderer.
struct PictureRequest {
    Ref<SceneObject> subject;
    TextureRef texture;
    Vec3 viewDirection{0.0f};
    Vec4 background{0.0f};
};

// An unordered list of pointers with O(1) add and remove; each member keeps its own index.
template <typename T>
class MemberList {
  public:
    MemberList() { items_.reserve(1024); }
    void Add(T* item, int& index) {
        if (index >= 0)
            return;
        index = int(items_.size());
        items_.push_back(item);
    }
    template <typename IndexOf>
    void Remove(int& index, IndexOf indexOf) {
        if (index < 0 || index >= int(items_.size()))
            return;
        T* last = items_.back();
        items_[size_t(index)] = last;
        indexOf(*last) = index;
        items_.pop_back();
        index = -1;
    }
    const std::vector<T*>& Items() const { return items_; }
    size_t Size() const { return items_.size(); }

  private:
    std::vector<T*> items_;
};

class SceneGraphics : public EngineSystem {
  public:
    // The current engine's, or nullptr when it was not added.
    static SceneGraphics* Find();

    void Frame(float deltaSeconds) override;
    void EndOfFrame() override;

    // Texture ids for sprites (ty::Sprite::texture; 0 = none). A texture keeps its id, and stays alive,
    // for the engine's lifetime.
    uint32_t TextureId(const TextureRef& texture);
    // The texture of an id, or an empty ref for 0 or an unknown id.
    const TextureRef& FindTexture(uint32_t id) const;
    // A sprite showing the whole texture (the texture's rows run bottom-up, the sprite's v runs down).
    Sprite SpriteOf(const TextureRef& texture, std::string name = {});

    // A sprite of `subject` (a template works: it need not be in the world) seen along `viewDirection`,
    // fitted to its bounds, on `background`. The sprite is returned at once with a transparent texture of
    // the given size; the renderer fills the pixels at the next rendered frame. Headless runs keep the
    // transparent picture, so game logic is the same with or without a window.
    Sprite RequestPicture(const SceneObject& subject, int width = 256, int height = 256,
                          const Vec3& viewDirection = Vec3(0.7f, -0.45f, 0.55f),
                          const Vec4& background = Vec4(0.0f));
    // The same, pictured once for `key`: a later request with the key gets the first picture back, so a
    // scene built again and again (a course reopened) does not add a texture each time.
    Sprite RequestPictureOnce(const std::string& key, const SceneObject& subject, int width = 256,
                              int height = 256, const Vec3& viewDirection = Vec3(0.7f, -0.45f, 0.55f),
                              const Vec4& background = Vec4(0.0f));
    std::vector<PictureRequest>& PendingPictures() { return pictures_; }
    // The renderer says it will take the pictures; without one they are dropped at the end of the frame.
    void SetHasRenderer(bool has) { hasRenderer_ = has; }

    MemberList<MeshRenderer>& Renderers() { return renderers_; }
    MemberList<Light>& Lights() { return lights_; }
    MemberList<ParticleEffect>& Effects() { return effects_; }
    MemberList<LineRenderer>& Lines() { return lines_; }
    MemberList<VirtualCamera>& VirtualCameras() { return virtualCameras_; }
    MemberList<CameraBrain>& Brains() { return brains_; }

    // The first light on, or nullptr.
    Light* MainLight() const;
    // The virtual camera that leads now: the highest priority, then the one switched on last.
    VirtualCamera* LiveVirtualCamera() const;
    // A new seed for each particle effect that does not set its own; the same order gives the same seeds.
    uint64_t NextEffectSeed() { return ++effectSeed_; }
    // Counter of switch-ons, so the latest virtual camera wins a tie.
    uint64_t NextActivation() { return ++activation_; }

  private:
    MemberList<MeshRenderer> renderers_;
    MemberList<Light> lights_;
    MemberList<ParticleEffect> effects_;
    MemberList<LineRenderer> lines_;
    MemberList<VirtualCamera> virtualCameras_;
    MemberList<CameraBrain> brains_;
    std::vector<PictureRequest> pictures_;
    std::vector<TextureRef> textures_;  // id - 1
    std::unordered_map<const Texture*, uint32_t> textureIds_;
    std::unordered_map<std::string, Sprite> picturesByKey_;
    bool hasRenderer_ = false;
    uint64_t effectSeed_ = 0;
    uint64_t activation_ = 0;
};

}  // namespace ty
