/*
 * Draws a frame with OpenGL: requested pictures of single objects, the shadow map, the scene, then
 * the interface on top. Render drives it: Collect turns mesh renderers into sorted items,
 * MakeBatches groups them and gathers their matrices, UploadInstances sends these to one buffer,
 * and the mesh passes draw from it. Those lists and that buffer are shared by pictures and scene
 * and overwritten by the next run, so the steps must keep this order. DrawOpaque also sets
 * uniforms and state that the passes after it rely on. The GL context must be current throughout,
 * up to ReleaseGpu.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/InterfaceOverlay.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/LitVariant.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/SceneGraphics.h"

namespace ty {

namespace {

// Unit 0 holds the material's texture. The shadow map needs its own unit, since GL refuses to draw
// when a plain sampler and a shadow sampler point to the same one.
constexpr GLuint kShadowUnit = 1;

// A view along the world's y axis would be parallel to the usual up vector and leave lookAt
// without a sideways axis, so within about 2.6 degrees of vertical z serves as up. The test
// assumes that forward has unit length.
Mat4 LookAlong(const Vec3& eye, const Vec3& forward) {
    Vec3 up = std::abs(forward.y) > 0.999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    return glm::lookAt(eye, eye + forward, up);
}

}  // namespace

// Gives null when no engine is current, so callers must check the result.
RenderSystem* RenderSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<RenderSystem>() : nullptr;
}

// Needs a current GL context. If a shader fails, it returns before making buffers or announcing a
// renderer to SceneGraphics, and Render then only clears the window.
RenderSystem::RenderSystem(SceneGraphics& graphics) : graphics_(graphics) {
    ready_ = true;
    for (int v = 0; v < kLitVariantCount; ++v) {
        const LitVariant variant = LitVariant(v);
        const std::string fragment = std::string(DefinesOf(variant)) + shaders::kLitFragment;
        // The && stops at the first failure: once ready_ is false, no further program is built.
        ready_ = ready_ && lit_[v].Build(NameOf(variant), shaders::kLitVertex, fragment);
    }
    ready_ = ready_ && depth_.Build("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment) &&
             particles_.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment) &&
             lines_.Build("lines", shaders::kLineVertex, shaders::kLineFragment);
    if (!ready_) {
        Log::Error("renderer: shaders failed (see above); the window shows only the clear colour");
        return;
    }
    // One buffer holds the model matrices of all batches; BindInstances points a mesh's vertex
    // array into it at draw time.
    glGenBuffers(1, &instanceBuffer_);

    // A particle is 8 floats: centre and size, then colour from byte 16. The divisor of 1 makes
    // both advance per instance, so the four corners of a square read the same record.
    // DrawParticles must pack its data in this order.
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(1, 1);

    // A line vertex is 7 floats: position, then colour from byte 12. With no divisor, both advance
    // per vertex.
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineBuffer_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    // Starting sizes, not limits. The vectors are members that are cleared and refilled, so their
    // storage is reused from frame to frame.
    opaque_.reserve(4096);
    blended_.reserve(256);
    batches_.reserve(256);
    instances_.reserve(4096);
    particleData_.reserve(8 * 4096);
    lineData_.reserve(7 * 4096);
    // Comes last, so SceneGraphics hears of a renderer only once its shaders and buffers exist.
    graphics_.SetHasRenderer(true);
}

RenderSystem::~RenderSystem() {
    graphics_.SetHasRenderer(false);
    ReleaseGpu();
}

// Runs once; later calls, such as the destructor's, return at the top. The programs are released
// even when ready_ is false, because some may have been built before another failed, while the
// buffers exist only if the constructor got to its end.
void RenderSystem::ReleaseGpu() {
    if (released_)
        return;
    released_ = true;
    if (interface_)
        interface_->Release();
    cache_.Clear();
    for (GlShader& lit : lit_)
        lit.Release();
    depth_.Release();
    particles_.Release();
    lines_.Release();
    if (!ready_)
        return;
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineBuffer_);
    // The shadow and picture surfaces are made on first use, so a run without shadows or pictures
    // has none to delete.
    if (shadowFbo_) {
        glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowTexture_);
    }
    if (pictureFbo_) {
        glDeleteFramebuffers(1, &pictureFbo_);
        glDeleteTextures(1, &pictureColor_);
        glDeleteRenderbuffers(1, &pictureDepth_);
    }
    sceneTarget_.Release();
    ready_ = false;
}

// Keeps both sides at 1 or more, so a window reported as 0 by 0 cannot lead to empty surfaces.
void RenderSystem::SetDrawableSize(int width, int height) {
    drawableWidth_ = std::max(width, 1);
    drawableHeight_ = std::max(height, 1);
}

// Holds the scale between a quarter and full size: 0.1 becomes 0.25, 3 becomes 1, and 0 or less
// also becomes 1.
void RenderSystem::SetRenderScale(float scale) {
    renderScale_ = scale > 0.0f ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;  // NaN and nonsense draw full size
}

// Returns false and leaves the view untouched when there is no main camera; Render then clears the
// window and skips the scene passes.
bool RenderSystem::BuildView(RenderView& view) const {
    const Camera* camera = Camera::Main();
    if (!camera)
        return false;
    view.position = camera->GetTransform().Position();
    view.forward = camera->GetTransform().Forward();
    view.view = camera->ViewMatrix();
    view.projection = camera->ProjectionMatrix();
    view.clearColor = camera->ClearColor();
    return true;
}

// Creates its renderer and the font texture on first use. The overlay gets the font's id before it
// builds its draw data, because ImGui's draw commands carry the texture id they were recorded
// with.
void RenderSystem::DrawInterface() {
    InterfaceOverlay* ui = interfaceSource_ ? interfaceSource_() : nullptr;
    if (!ui)
        return;
    if (!interface_)
        interface_ = std::make_unique<ImGuiRenderer>();
    // Copied once and kept. If the overlay has no pixels yet, nothing is drawn and the next frame
    // tries again.
    if (!fontAtlas_) {
        int w = 0, h = 0;
        const unsigned char* pixels = ui->FontAtlas(w, h);
        if (!pixels || w <= 0 || h <= 0)
            return;
        // The atlas's rows run down from its top, as ImGui's uvs expect; copied as they are.
        fontAtlas_ = Texture::Create(w, h, Vec4(0.0f), "interface font");
        // The atlas has 4 bytes per pixel: 512 by 64 pixels are 131072 bytes.
        std::copy(pixels, pixels + size_t(w) * size_t(h) * 4, fontAtlas_->EditPixels().begin());
    }
    // The number packed into ImGui's texture pointer is the engine's texture id, not an address,
    // so it must not be dereferenced. Draw gets the same id as the atlas's.
    const uint32_t atlasId = graphics_.TextureId(fontAtlas_);
    ui->SetFontTexture(reinterpret_cast<void*>(uintptr_t(atlasId)));
    if (const ImDrawData* data = ui->BuildDrawData())
        stats_.drawCalls +=
            interface_->Draw(*data, cache_, graphics_, atlasId, drawableWidth_, drawableHeight_);
}

// Without a main light the defaults of Lighting stay, with their direction brought to unit length.
// The direction points from the light towards the scene. The light's matrix is filled in only when
// shadows are on.
RenderSystem::Lighting RenderSystem::BuildLighting(const RenderView& view) const {
    Lighting l;
    l.direction = glm::normalize(l.direction);
    if (const Light* light = graphics_.MainLight()) {
        l.direction = light->Direction();
        l.color = light->color * light->intensity;
        l.sky = light->ambientSky;
        l.ground = light->ambientGround;
        l.shadows = light->castShadows;
        l.shadowStrength = light->shadowStrength;
        if (l.shadows) {
            // A square around the point the camera looks at, snapped to whole texels so that edges do not
            // crawl while the camera moves.
            const float area = std::max(light->shadowArea, 0.5f);
            // The square's centre lies one shadowArea ahead of the camera, and the light's eye
            // four areas before it, halfway into the depth range. With an area of 20 the map
            // covers 40 by 40 units, the eye stands 80 back and the far plane is at 160.
            const Vec3 focus = view.position + view.forward * area;
            const Mat4 lightView = LookAlong(focus - l.direction * (area * 4.0f), l.direction);
            Mat4 projection = glm::ortho(-area, area, -area, area, 0.1f, area * 8.0f);
            Mat4 vp = projection * lightView;
            const float half = float(SettingsOf(shadowQuality).mapSize) * 0.5f;
            // Measures where the world's origin falls in the map, in texels, and moves the
            // projection so that it falls on a whole one. With a half size of 1024 and an origin
            // at texel 307.25, the offset is -0.25 / 1024. The projection is orthographic, so
            // adding this to its last column shifts all points alike.
            Vec4 origin = vp * Vec4(0, 0, 0, 1) * half;
            Vec2 offset = (glm::round(Vec2(origin)) - Vec2(origin)) / half;
            projection[3][0] += offset.x;
            projection[3][1] += offset.y;
            l.lightViewProjection = projection * lightView;
        }
    }
    return l;
}

// Fills opaque_ and blended_, replacing what they held. rootInverse moves the models into the
// space the view is given in: the identity for the scene, the subject's inverse for a picture.
// Items keep plain pointers to mesh reference and material, so these must stay alive until the
// drawing is done.
void RenderSystem::Collect(const std::vector<MeshRenderer*>& renderers, const Mat4& rootInverse,
                           const RenderView& view) {
    opaque_.clear();
    blended_.clear();
    for (MeshRenderer* r : renderers) {
        const MeshRef& mesh = r->DrawnMesh();
        const MaterialRef& material = r->SharedMaterial();
        if (!mesh || !material)
            continue;
        Item item{&mesh, material.get(), rootInverse * r->GetTransform().LocalToWorld(),
                  0.0f,  r->castShadows, r->receiveShadows};
        if (material->IsBlended()) {
            // Distance of the object's origin along the view direction, not the straight distance
            // to the camera; it is negative behind the camera.
            item.depth = glm::dot(Vec3(item.model[3]) - view.position, view.forward);
            blended_.push_back(item);
        } else {
            opaque_.push_back(item);
        }
    }
    // Puts items that can share a draw next to each other, as MakeBatches merges only neighbours.
    // It must compare the same fields as the merge test there. Addresses give no meaningful order,
    // but equal ones end up together.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.mesh->get() != b.mesh->get())
            return a.mesh->get() < b.mesh->get();
        if (a.material != b.material)
            return a.material < b.material;
        if (a.castShadows != b.castShadows)
            return a.castShadows < b.castShadows;
        return a.receiveShadows < b.receiveShadows;
    });
    // Farthest first, so that nearer surfaces blend over those behind them: depths 5 and 9 are
    // drawn as 9, then 5.
    std::sort(blended_.begin(), blended_.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

// Turns the sorted items into draws, opaque ones first. Matrices are appended in item order, so
// each batch owns the run of count matrices from first. Three instances of mesh A and one of B
// become {A, first 0, count 3} and {B, first 3, count 1}. UploadInstances must follow before
// anything is drawn.
void RenderSystem::MakeBatches() {
    batches_.clear();
    instances_.clear();
    auto add = [&](const std::vector<Item>& items, bool merge) {
        for (const Item& item : items) {
            GpuMesh* mesh = cache_.Mesh(*item.mesh);
            // An item without a GL mesh adds neither batch nor matrix, which keeps the runs in
            // step with the batches.
            if (!mesh)
                continue;
            Batch* last = batches_.empty() ? nullptr : &batches_.back();
            if (merge && last && last->mesh == mesh && last->material == item.material &&
                last->castShadows == item.castShadows && last->receiveShadows == item.receiveShadows) {
                last->count++;
            } else {
                batches_.push_back(
                    {mesh, item.material, int(instances_.size()), 1, item.castShadows, item.receiveShadows});
            }
            // Must come after the batch is recorded, whose first is the size of the list before
            // this matrix is added.
            instances_.push_back(item.model);
        }
    };
    add(opaque_, true);
    add(blended_, false);
}

// The capacity counts matrices, not bytes, and at least doubles when exceeded: from 100, a need of
// 101 gives 200 and a need of 500 gives 500. This keeps a slowly growing scene from raising it in
// each frame.
void RenderSystem::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances_.size() * sizeof(Mat4);
    if (instances_.size() > instanceCapacity_) {
        instanceCapacity_ = std::max(instances_.size(), instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * sizeof(Mat4)), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * sizeof(Mat4)), nullptr, GL_STREAM_DRAW);
    }
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances_.data());
}

// Points locations 3 to 6 at the batch's first matrix, one column each. The instanced draw used
// here has no parameter for a first instance, so the start goes into the pointers: for first 3,
// column 1 begins at byte 3 * 64 + 16 = 208. The mesh's vertex array stores these pointers, so it
// is bound first, and the call is needed before each batch's draw.
void RenderSystem::BindInstances(GpuMesh& mesh, int first) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (int c = 0; c < 4; ++c) {
        const GLuint location = GLuint(3 + c);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
            reinterpret_cast<void*>(size_t(first) * sizeof(Mat4) + size_t(c) * sizeof(Vec4)));
        glVertexAttribDivisor(location, 1);
    }
}

// Makes the depth texture and its framebuffer on first use, and again when the shadow quality asks
// for another size; otherwise it returns at once.
bool RenderSystem::EnsureShadowMap() {
    const int size = SettingsOf(shadowQuality).mapSize;
    if (shadowFbo_ && shadowSize_ == size)
        return true;
    if (shadowFbo_) {
        glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowTexture_);
    }
    shadowSize_ = size;
    // The new texture holds no depths yet, so the remembered digest must go, or an unchanged scene
    // would keep Render from drawing the map.
    shadowRefresh_.Forget();
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Compare mode is what the shader's sampler2DShadow requires: a lookup returns 1 where the
    // given depth is at most the stored one, which means lit. With linear filtering it blends the
    // results of neighbouring texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is only a depth attachment, so drawing and reading colour are switched off; desktop GL
    // may otherwise call the framebuffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("renderer: the shadow map framebuffer ({} px) is incomplete; shadows are off",
                   shadowSize_);
        return false;
    }
    return true;
}

// Sums up what DrawShadowMap would draw: the light's matrix and, for each casting batch, mesh,
// count and matrices. Equal digests let Render keep the old map. The test that skips batches must
// stay the same in both methods, or a change in a caster could go unnoticed.
uint64_t RenderSystem::ShadowDigest(const Mat4& lightViewProjection) const {
    uint64_t digest = MixDigest(kDigestSeed, &lightViewProjection, sizeof(Mat4));
    for (const Batch& b : batches_) {
        if (!b.castShadows || b.material->unlit)
            continue;
        // The GL mesh's address and version stand for its shape (a reshaped mesh is uploaded again).
        const uint64_t shape[3] = {uint64_t(reinterpret_cast<uintptr_t>(b.mesh)), b.mesh->version,
                                   uint64_t(b.count)};
        digest = MixDigest(digest, shape, sizeof shape);
        digest = MixDigest(digest, &instances_[size_t(b.first)], size_t(b.count) * sizeof(Mat4));
    }
    return digest;
}

// Leaves its own framebuffer and viewport set, so the caller must bind the next surface. Depth
// writes must be on beforehand, as glClear obeys the depth mask too. Culling is off so that both
// sides of a thin or open mesh cast a shadow.
void RenderSystem::DrawShadowMap(const Lighting& lighting) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so that
    // surfaces do not shadow themselves. It is turned off after the loop, or it would shift the
    // scene's depths as well.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    depth_.Set("uLightViewProjection", lighting.lightViewProjection);
    for (const Batch& b : batches_) {
        if (!b.castShadows || b.material->unlit)
            continue;
        BindInstances(*b.mesh, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        stats_.drawCalls++;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Binds the surface again after the shadow pass has taken the binding away: the scene's own target
// if Render could use it, otherwise the window.
void RenderSystem::BindSceneSurface(bool offscreen, int width, int height) {
    if (!offscreen || !sceneTarget_.Bind(width, height))
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

// Picks the program by shadow quality and by whether this batch receives shadows, and switches
// only if it differs from the last. DrawOpaque must have run before in the same view, since it
// gives each program its shared uniforms and sets litInUse_.
void RenderSystem::SetMaterial(const Material& material, bool receiveShadows, const Lighting& lighting) {
    GlShader& lit = lit_[int(LitVariantFor(shadowQuality, lighting.shadows && receiveShadows))];
    if (&lit != litInUse_) {
        lit.Use();
        litInUse_ = &lit;
    }
    lit.Set("uColor", material.BaseColor());
    lit.Set("uEmission", material.Emission());
    lit.Set("uShininess", material.shininess);
    lit.Set("uUnlit", material.unlit ? 1 : 0);
    // DrawOpaque leaves the shadow unit active; without this switch the material's texture would
    // take the shadow map's place.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache_.Texture(material.texture));
}

// Besides drawing, this prepares the passes after it: DrawBlended uses its uniforms, shadow map
// and culling, and the blended, particle and line passes its depth test. It must therefore run
// even when there is nothing opaque.
void RenderSystem::DrawOpaque(const RenderView& view, const Lighting& lighting) {
    // The frame's values go to every variant; a batch then only switches programs.
    for (GlShader& lit : lit_) {
        lit.Use();
        lit.Set("uViewProjection", view.projection * view.view);
        lit.Set("uLightViewProjection", lighting.lightViewProjection);
        lit.Set("uLightDirection", lighting.direction);
        lit.Set("uLightColor", lighting.color);
        lit.Set("uAmbientSky", lighting.sky);
        lit.Set("uAmbientGround", lighting.ground);
        lit.Set("uShadowStrength", lighting.shadowStrength);
        // The size of a texel in the map's 0 to 1 coordinates, 1/2048 for 2048 pixels. The max
        // avoids a division by zero while no map has been made.
        lit.Set("uShadowTexel", 1.0f / float(std::max(shadowSize_, 1)));
        lit.Set("uShadowTapSpread", SettingsOf(shadowQuality).tapSpread);
        lit.Set("uCameraPosition", view.position);
        lit.Set("uTexture", 0);
        lit.Set("uShadowMap", int(kShadowUnit));
    }
    // The loop above ends with the last variant in use; recording that lets SetMaterial skip a
    // needless switch.
    litInUse_ = &lit_[kLitVariantCount - 1];
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, lighting.shadows ? shadowTexture_ : 0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Counts all batches, blended ones included; the loop passes over those.
    const size_t opaqueBatches = batches_.size();
    for (size_t i = 0; i < opaqueBatches; ++i) {
        const Batch& b = batches_[i];
        if (b.material->IsBlended())
            continue;
        SetMaterial(*b.material, b.receiveShadows, lighting);
        BindInstances(*b.mesh, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        stats_.drawCalls++;
        stats_.meshInstances += b.count;
    }
}

// Runs after DrawOpaque, whose depth test still hides what lies behind solid surfaces. Depth
// writes are off so that one see-through surface does not block another, and are turned on again
// at the end because the next depth clear needs them.
void RenderSystem::DrawBlended(const RenderView&, const Lighting& lighting) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, and anything
    // over 1 stays 1. This shows in pictures, whose alpha is read back.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Batch& b : batches_) {
        if (!b.material->IsBlended())
            continue;
        SetMaterial(*b.material, b.receiveShadows, lighting);
        BindInstances(*b.mesh, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        stats_.drawCalls++;
        stats_.meshInstances += b.count;
    }
    glDepthMask(GL_TRUE);
}

// Packs the visible particles of all effects into one instanced draw. They are not sorted, so
// overlapping ones blend in the order of the effects and their lists.
void RenderSystem::DrawParticles(const RenderView& view) {
    particleData_.clear();
    for (const ParticleEffect* e : graphics_.Effects().Items()) {
        for (const Particle& p : e->Particles()) {
            const Vec4 c = e->ColorOf(p);
            const float size = e->SizeOf(p);
            // Particles without size or opacity would draw nothing; they are left out of the
            // statistics too.
            if (size <= 0.0f || c.w <= 0.0f)
                continue;
            particleData_.insert(particleData_.end(),
                                 {p.position.x, p.position.y, p.position.z, size, c.x, c.y, c.z, c.w});
        }
    }
    const size_t count = particleData_.size() / 8;
    stats_.particles = int(count);
    if (!count)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    const size_t bytes = particleData_.size() * sizeof(float);
    // This capacity is in bytes, unlike the one for instances. Exceeding 1000 with 1200 raises it
    // to 2000. The storage is then allocated anew in each frame that has particles, so the upload
    // need not wait for earlier draws.
    if (bytes > particleCapacity_) {
        particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), particleData_.data());
    particles_.Use();
    particles_.Set("uViewProjection", view.projection * view.view);
    // The rows of the view matrix's rotation are the camera's axes in world space. glm stores
    // columns, so row 0 is gathered from the first element of three columns.
    particles_.Set("uCameraRight", Vec3(view.view[0][0], view.view[1][0], view.view[2][0]));
    particles_.Set("uCameraUp", Vec3(view.view[0][1], view.view[1][1], view.view[2][1]));
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(count));
    stats_.drawCalls++;
    glDepthMask(GL_TRUE);
}

// Turns each line into a flat ribbon that faces the camera. A line of n points gives n - 1 quads
// of 6 vertices, so 4 points give 18. Fewer than 2 points make no segment.
void RenderSystem::DrawLines(const RenderView& view) {
    lineData_.clear();
    for (const LineRenderer* line : graphics_.Lines().Items()) {
        const int n = line->PositionCount();
        if (n < 2)
            continue;
        const float half = line->width * 0.5f;
        const Vec4 c = line->color;
        Vec3 prevLeft(0.0f), prevRight(0.0f);
        for (int i = 0; i < n; ++i) {
            const Vec3 p = line->WorldPoint(i);
            // The direction at a point runs from its neighbour before to its neighbour after,
            // clamped at the ends: with 4 points, point 0 uses 0 to 1 and point 1 uses 0 to 2.
            // Adjoining quads share the edge computed here, so bends show no gap.
            const Vec3 before = line->WorldPoint(std::max(i - 1, 0));
            const Vec3 after = line->WorldPoint(std::min(i + 1, n - 1));
            const Vec3 tangent = NormalizedOrZero(after - before);
            // Square to both the line and the direction to the eye. The cross product vanishes
            // where the view runs along the line or the neighbours coincide, which a plain
            // normalize would turn into NaN.
            Vec3 side = NormalizedOrZero(glm::cross(tangent, view.position - p)) * half;
            const Vec3 left = p - side, right = p + side;
            if (i > 0) {
                const Vec3 quad[6] = {prevLeft, prevRight, right, prevLeft, right, left};
                for (const Vec3& v : quad)
                    lineData_.insert(lineData_.end(), {v.x, v.y, v.z, c.x, c.y, c.z, c.w});
            }
            prevLeft = left;
            prevRight = right;
        }
    }
    const size_t vertices = lineData_.size() / 7;
    if (!vertices)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    const size_t bytes = lineData_.size() * sizeof(float);
    if (bytes > lineCapacity_)
        lineCapacity_ = std::max(bytes, lineCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lineCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), lineData_.data());
    lines_.Use();
    lines_.Set("uViewProjection", view.projection * view.view);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(lineVao_);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices));
    stats_.drawCalls++;
}

// Renders each requested subject by itself and reads the pixels back into its texture. It refills
// the same item, batch and instance lists as the scene, so it has to finish before Render collects
// the scene.
void RenderSystem::DrawPictures() {
    auto& requests = graphics_.PendingPictures();
    if (requests.empty())
        return;
    for (PictureRequest& request : requests) {
        SceneObject* subject = request.subject.Get();
        TextureRef& texture = request.texture;
        if (!subject || !texture)
            continue;
        const int w = texture->Width(), h = texture->Height();
        // The surface is kept between requests and rebuilt when the size differs from the last
        // one, so pictures of equal size in a row share it.
        if (!pictureFbo_ || w != pictureWidth_ || h != pictureHeight_) {
            if (pictureFbo_) {
                glDeleteFramebuffers(1, &pictureFbo_);
                glDeleteTextures(1, &pictureColor_);
                glDeleteRenderbuffers(1, &pictureDepth_);
            }
            pictureWidth_ = w;
            pictureHeight_ = h;
            glGenTextures(1, &pictureColor_);
            glBindTexture(GL_TEXTURE_2D, pictureColor_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glGenRenderbuffers(1, &pictureDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, pictureDepth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glGenFramebuffers(1, &pictureFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureColor_, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, pictureDepth_);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("renderer: picture of '{}' ({} x {}) has no usable framebuffer; it stays empty",
                       subject->Name(), w, h);
            continue;
        }
        pictureRenderers_.clear();
        subject->FindAllInChildren<MeshRenderer>(pictureRenderers_);
        // Everything is placed in the subject's own space, so the picture does not depend on where
        // the subject stands or how it is turned. The view direction and the main light's
        // direction are applied in that space as they are.
        const Mat4 rootInverse = subject->GetTransform().WorldToLocal();
        // Fit a sphere round the subject's meshes into the picture.
        Vec3 lo(1e30f), hi(-1e30f);
        for (MeshRenderer* r : pictureRenderers_) {
            const MeshRef& mesh = r->DrawnMesh();
            if (!mesh)
                continue;
            const Mat4 m = rootInverse * r->GetTransform().LocalToWorld();
            for (const Vec3& p : mesh->positions) {
                const Vec3 q = Vec3(m * Vec4(p, 1.0f));
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
        }
        // The bounds start inverted, at 1e30 and -1e30, so they are still inverted if no vertex
        // was found.
        if (lo.x > hi.x) {
            Log::Warning("picture of '{}': it has no mesh renderers; the picture stays empty",
                         subject->Name());
            continue;
        }
        const Vec3 centre = (lo + hi) * 0.5f;
        // Half the diagonal of the box, so the sphere holds all its corners. The minimum keeps a
        // single point from giving a distance of zero.
        const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.01f);
        const float fov = 30.0f;
        // A sphere touches the edges of the view cone at radius / sin(half angle); 2 percent is
        // added as a margin. For radius 1 and 15 degrees that is about 3.94, so the sphere spans
        // depths 2.94 to 4.94, well inside the planes at 0.39 and 11.8.
        const float distance = radius / std::sin(glm::radians(fov * 0.5f)) * 1.02f;
        RenderView view;
        view.forward = request.viewDirection;
        view.position = centre - view.forward * distance;
        view.view = LookAlong(view.position, view.forward);
        view.projection =
            glm::perspective(glm::radians(fov), float(w) / float(h), distance * 0.1f, distance * 3.0f);
        Collect(pictureRenderers_, rootInverse, view);
        MakeBatches();
        UploadInstances();
        Lighting lighting = BuildLighting(view);
        // The shadow map belongs to the scene, so pictures are drawn without it whatever the light
        // asks for.
        lighting.shadows = false;
        glViewport(0, 0, w, h);
        glClearColor(request.background.x, request.background.y, request.background.z, request.background.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawOpaque(view, lighting);
        DrawBlended(view, lighting);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Waits until the GPU has finished the picture, so each request costs a stall. Rows arrive
        // bottom first, and the texture must have room for w * h * 4 bytes.
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texture->EditPixels().data());
    }
    // Requests that were skipped go too, so a picture that failed is not tried again unless it is
    // requested anew.
    requests.clear();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Resets the statistics first, so a frame that returns early reports zeros. After ReleaseGpu it
// does nothing more; if the shaders failed, it clears the window to clearColor.
void RenderSystem::Render() {
    const auto start = std::chrono::steady_clock::now();
    stats_ = {};
    if (released_)
        return;
    if (!ready_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawableWidth_, drawableHeight_);
        glClearColor(clearColor.x, clearColor.y, clearColor.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    DrawPictures();

    RenderView view;
    const bool hasView = BuildView(view);
    // The scene's pixels, fewer below scale 1, always offscreen (the window has no depth buffer); the window
    // keeps its own size for the interface.
    int sceneWidth = drawableWidth_, sceneHeight = drawableHeight_;
    bool offscreen = false;
    if (hasView) {
        // At scale 0.5 a window of 1280 by 721 gets a scene of 640 by 361, as halves round up. The
        // minimum of 1 keeps tiny windows valid.
        if (renderScale_ < 1.0f) {
            sceneWidth = std::max(1, int(std::lround(float(drawableWidth_) * renderScale_)));
            sceneHeight = std::max(1, int(std::lround(float(drawableHeight_) * renderScale_)));
        }
        // Tried before anything is drawn, because the answer decides the scene's size: without the
        // target, the scene goes straight to the window at full size.
        offscreen = sceneTarget_.Bind(sceneWidth, sceneHeight);
        if (!offscreen) {
            sceneWidth = drawableWidth_;
            sceneHeight = drawableHeight_;
        }
    }
    // The shadow map first, so that the scene's surface is cleared and drawn in one go: on a software
    // rasteriser every switch away from a surface with work queued on it costs a flush.
    glDepthMask(GL_TRUE);
    Lighting lighting;
    if (hasView) {
        Collect(graphics_.Renderers().Items(), Mat4(1.0f), view);
        MakeBatches();
        UploadInstances();
        lighting = BuildLighting(view);
        if (lighting.shadows && EnsureShadowMap()) {
            const bool everyFrame = SettingsOf(shadowQuality).redrawEveryFrame;
            // Qualities that do not redraw in every frame pass the digest test, so a still scene
            // under a still light can keep its map.
            if (shadowRefresh_.NeedsDrawing(ShadowDigest(lighting.lightViewProjection), everyFrame)) {
                DrawShadowMap(lighting);
                shadowMapViewProjection_ = lighting.lightViewProjection;
                stats_.shadowMapDrawn = true;
            }
            // A kept map is read with the light view it was drawn with, so still shadows stay put.
            lighting.lightViewProjection = shadowMapViewProjection_;
        } else {
            lighting.shadows = false;
        }
    }
    BindSceneSurface(offscreen, sceneWidth, sceneHeight);
    // Without a camera the renderer's own clear colour fills the window, and the interface is
    // still drawn over it.
    const Vec4 clear = hasView ? view.clearColor : clearColor;
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Solid surfaces come first, as they lay down the depth that the rest is tested against; the
    // passes that blend follow.
    if (hasView) {
        DrawOpaque(view, lighting);
        DrawBlended(view, lighting);
        DrawParticles(view);
        DrawLines(view);
    }
    if (offscreen)
        sceneTarget_.PresentTo(drawableWidth_, drawableHeight_);
    glViewport(0, 0, drawableWidth_, drawableHeight_);
    // Index buffer bindings are stored in the bound vertex array, so leaving a mesh's array bound
    // would let the interface's drawing alter it.
    glBindVertexArray(0);
    DrawInterface();
    if (overlay_)
        overlay_();
    // Comes after the passes that ask the cache for meshes and textures. The frame number goes up
    // only here, so frames that returned early are not counted.
    cache_.EndFrame(frame_++);
    // Time spent on the CPU in this call; the GPU may still be working on the commands queued
    // here.
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace ty
