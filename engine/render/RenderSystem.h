// RenderSystem: draws what SceneGraphics lists into the window, in the frame's Render slot.
//
// Passes: pictures requested from templates (offscreen, read back into their textures); the sun's
// shadow map; opaque meshes grouped by mesh and material and drawn instanced; blended (fading) meshes
// back to front; particles as camera-facing quads; lines as camera-facing ribbons; then the overlay
// (the interface) drawn by whoever set it. The 3D passes draw into an offscreen target (smaller below a
// render scale of 1) copied over the window; the interface is always drawn at full resolution. Added only
// when there is a window and a current GL 3.3 core / GLES 3 context (libepoxy); headless runs never make one,
// so they make no GL call. The CPU time of the last Render() is kept for the frame statistics.
#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Math.h"
#include "engine/render/GlShader.h"
#include "engine/render/GpuCache.h"
#include "engine/render/ImGuiRenderer.h"
#include "engine/render/LitVariant.h"
#include "engine/render/Material.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/ShadowQuality.h"
#include "engine/render/ShadowRefresh.h"

namespace ty {

class InterfaceOverlay;
class SceneGraphics;
class MeshRenderer;
class Light;

// What one camera sees this frame.
struct RenderView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec4 clearColor{0.55f, 0.7f, 0.85f, 1.0f};
};

struct RenderStats {
    int drawCalls = 0;
    bool shadowMapDrawn =
        false;  // false: last frame's map served (nothing in it moved, or every second frame)
    int meshInstances = 0;
    int particles = 0;
    double cpuMilliseconds = 0.0;  // time spent in the last Render()
};

class RenderSystem : public EngineSystem {
  public:
    // Needs SceneGraphics (added before) and a current GL context.
    explicit RenderSystem(SceneGraphics& graphics);
    ~RenderSystem() override;

    static RenderSystem* Find();

    void Render() override;

    // Size of the window's drawable surface in pixels (the window loop sets it every frame).
    void SetDrawableSize(int width, int height);
    Vec2 DrawableSize() const { return Vec2(float(drawableWidth_), float(drawableHeight_)); }

    // How to find the interface drawn over the scene each frame (it may come and go with scenes); none set
    // or none found: no interface is drawn.
    void SetInterfaceSource(std::function<InterfaceOverlay*()> find) { interfaceSource_ = std::move(find); }

    // Draws after the 3D scene and the interface, into the same surface (debug drawing).
    void SetOverlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }

    // Frees every GL object while the context still exists; later frames draw nothing. The window loop
    // calls it before it destroys the context (the engine, and so this system, may outlive the window).
    void ReleaseGpu();

    const RenderStats& Stats() const { return stats_; }
    GpuCache& Cache() { return cache_; }
    bool Ready() const { return ready_; }

    // The share of the window's width and height the 3D scene is drawn at (clamped to 0.25–1; zero,
    // negative or NaN mean 1).
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale_; }

    ShadowQuality shadowQuality = ShadowQuality::High;

    // The colour of the window while no camera is on.
    Vec4 clearColor{0.1f, 0.1f, 0.12f, 1.0f};

  private:
    struct Item {
        const MeshRef* mesh;
        const Material* material;
        Mat4 model;
        float depth;
        bool castShadows;
        bool receiveShadows;
    };
    struct Batch {
        GpuMesh* mesh;
        const Material* material;
        int first;
        int count;
        bool castShadows;
        bool receiveShadows;
    };
    struct Lighting {
        Vec3 direction{0.3f, -0.8f, 0.5f};
        Vec3 color{1.0f, 0.96f, 0.9f};
        Vec3 sky{0.45f, 0.5f, 0.6f};
        Vec3 ground{0.25f, 0.22f, 0.2f};
        float shadowStrength = 0.0f;
        bool shadows = false;
        Mat4 lightViewProjection{1.0f};
    };

    bool BuildView(RenderView& view) const;
    Lighting BuildLighting(const RenderView& view) const;
    void Collect(const std::vector<MeshRenderer*>& renderers, const Mat4& rootInverse,
                 const RenderView& view);
    void MakeBatches();
    void UploadInstances();
    void BindInstances(GpuMesh& mesh, int first);
    void DrawShadowMap(const Lighting& lighting);
    void DrawOpaque(const RenderView& view, const Lighting& lighting);
    void DrawBlended(const RenderView& view, const Lighting& lighting);
    void SetMaterial(const Material& material, bool receiveShadows, const Lighting& lighting);
    void DrawParticles(const RenderView& view);
    void DrawLines(const RenderView& view);
    void DrawPictures();
    void DrawInterface();
    bool EnsureShadowMap();
    // A digest of what the shadow map would show with this light view: the casters' meshes and poses.
    uint64_t ShadowDigest(const Mat4& lightViewProjection) const;
    void BindSceneSurface(bool offscreen, int width, int height);

    SceneGraphics& graphics_;
    GpuCache cache_;
    GlShader lit_[kLitVariantCount];  // indexed by LitVariant
    GlShader* litInUse_ = nullptr;    // the lit variant last bound in this frame
    GlShader depth_, particles_, lines_;
    std::unique_ptr<ImGuiRenderer> interface_;
    std::function<InterfaceOverlay*()> interfaceSource_;
    TextureRef fontAtlas_;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint particleVao_ = 0, particleBuffer_ = 0;
    size_t particleCapacity_ = 0;
    GLuint lineVao_ = 0, lineBuffer_ = 0;
    size_t lineCapacity_ = 0;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    ShadowRefresh shadowRefresh_;
    Mat4 shadowMapViewProjection_{1.0f};  // the light view the map was last drawn with
    SceneTarget sceneTarget_;
    float renderScale_ = 1.0f;
    GLuint pictureFbo_ = 0, pictureColor_ = 0, pictureDepth_ = 0;
    int pictureWidth_ = 0, pictureHeight_ = 0;

    std::vector<Item> opaque_, blended_;
    std::vector<Batch> batches_;
    std::vector<Mat4> instances_;
    std::vector<float> particleData_;
    std::vector<float> lineData_;
    std::vector<MeshRenderer*> pictureRenderers_;

    std::function<void()> overlay_;
    RenderStats stats_;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    uint64_t frame_ = 0;
    bool ready_ = false;
    bool released_ = false;
};

}  // namespace ty
