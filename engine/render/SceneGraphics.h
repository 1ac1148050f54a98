// SceneGraphics: the window-free half of rendering — which renderers, lights, particle effects, lines and
// virtual cameras are on — and the per-frame steps that must run headless too (particles, camera blends).
//
// Add it to every engine (window or headless): engine.AddSystem<ty::SceneGraphics>(). Components join its
// lists in OnEnabled and leave in OnDisabled, so the lists hold exactly what is active and enabled. The
// RenderSystem (window only) draws from these lists. Its Frame slot runs after every component's OnFrame.
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Math.h"

namespace ty {

class MeshRenderer;
class Light;
class ParticleEffect;
class LineRenderer;
class VirtualCamera;
class CameraBrain;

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
    uint64_t effectSeed_ = 0;
    uint64_t activation_ = 0;
};

}  // namespace ty
