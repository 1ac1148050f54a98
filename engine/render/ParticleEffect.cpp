/*
 * Simulates one particle effect: a clock walks through emission cycles, and bursts and a steady
 * rate turn the time passed into new particles. OnWake seeds the random stream, OnEnabled
 * registers with SceneGraphics and may call Play, and Step then ages and moves the live particles
 * before it emits new ones through FireBursts and Emit. Step goes on moving live particles after
 * emission has ended.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/SceneGraphics.h"

namespace ty {

// The pool is taken when the effect is made (a pooled copy made with the scene), so that waking it in play
// allocates nothing; the wake tops it up if the settings grew since.
ParticleEffect::ParticleEffect(ParticleSettings s) : settings(std::move(s)) {
    particles_.reserve(size_t(std::max(settings.maxParticles, 0)));
}

// Copies the configuration only: particles, clock and graphicsIndex start fresh, so a copy does
// not take over the original's registration.
ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Component(other), settings(other.settings), playOnEnable(other.playOnEnable) {
    particles_.reserve(size_t(std::max(settings.maxParticles, 0)));
}

void ParticleEffect::OnWake() {
    SceneGraphics* g = SceneGraphics::Find();
    random_.Seed(settings.seed != 0 ? settings.seed : (g ? g->NextEffectSeed() : 1));
    particles_.reserve(size_t(std::max(settings.maxParticles, 0)));
}

void ParticleEffect::OnEnabled() {
    graphics_ = SceneGraphics::Find();
    if (graphics_)
        graphics_->Effects().Add(this, graphicsIndex);
    if (playOnEnable)
        Play();
}

void ParticleEffect::OnDisabled() {
    Stop(true);
    if (graphics_)
        graphics_->Effects().Remove(graphicsIndex, [](ParticleEffect& e) -> int& { return e.graphicsIndex; });
    graphics_ = nullptr;
}

void ParticleEffect::Play() {
    if (particles_.capacity() < size_t(std::max(settings.maxParticles, 0)))
        particles_.reserve(size_t(settings.maxParticles));
    elapsed_ = 0.0f;
    rateCarry_ = 0.0f;
    emitting_ = true;
    justStarted_ = true;
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    if (clear)
        particles_.clear();
}

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleEffect::EmitOne() {
    if (int(particles_.size()) >= settings.maxParticles)
        return;
    const Transform& t = GetTransform();
    // Uniform over the cap of directions within the cone around Up().
    const float cone = glm::radians(std::clamp(settings.coneAngle, 0.0f, 180.0f));
    // Equal steps of the cosine cover equal areas of the sphere, so the cosine is drawn evenly and
    // not the angle, which would crowd the axis. For a 60° cone a draw of 0.5 gives 0.75, about
    // 41° off the axis.
    const float cosTheta = Lerp(1.0f, std::cos(cone), random_.Value());
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = 6.2831853f * random_.Value();
    Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Particle p;
    p.position = t.Position();
    if (settings.emitRadius > 0.0f)
        p.position += random_.InsideUnitSphere() * settings.emitRadius;
    p.velocity = t.Rotation() * local * random_.Range(settings.speedMin, settings.speedMax);
    // Kept above zero because SizeOf and ColorOf divide by it.
    p.lifetime = std::max(0.01f, random_.Range(settings.lifetimeMin, settings.lifetimeMax));
    particles_.push_back(p);
}

void ParticleEffect::FireBursts(float from, float to) {
    // The range leaves out from and includes to, so a burst on the border of two steps fires once.
    for (const ParticleBurst& b : settings.bursts) {
        // A burst at the very start of a cycle fires on the cycle's first step.
        bool due = (b.time > from && b.time <= to) || (justStarted_ && b.time <= from);
        if (due && b.time < settings.duration + 1e-6f)
            Emit(b.count);
    }
    justStarted_ = false;
}

void ParticleEffect::Step(float dt) {
    if (dt < 0.0f)
        dt = 0.0f;
    // Older particles move first, so the ones born this step start exactly at the emitter.
    const float g = 9.81f * settings.gravity;
    // The floor at 0 stops strong drag on a long step from reversing the motion: drag 2 over 1 s
    // would give -1.
    const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays, so that one is still moved in this
            // step. The order of particles is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= g * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_)
        return;
    const float duration = std::max(settings.duration, 1e-3f);
    float from = elapsed_, to = elapsed_ + dt;
    // One round per cycle touched, so a long step skips nothing: duration 1, elapsed 0.9 and dt
    // 0.3 cover 0.9 to 1.0 and then 0 to 0.2.
    while (true) {
        const float end = std::min(to, duration);
        FireBursts(from, end);
        if (settings.ratePerSecond > 0.0f) {
            // The fraction carries over: 50 per second at 0.016 s gives 0.8 and no particle, then
            // 1.6 and one, with 0.6 kept.
            rateCarry_ += settings.ratePerSecond * (end - from);
            int n = int(rateCarry_);
            rateCarry_ -= float(n);
            Emit(n);
        }
        if (to < duration) {
            elapsed_ = to;
            break;
        }
        if (!settings.looping) {
            elapsed_ = duration;
            emitting_ = false;
            break;
        }
        // The next cycle starts; bursts at its time 0 fire in it.
        to -= duration;
        from = 0.0f;
        justStarted_ = true;
        // Landing exactly on the end leaves justStarted_ set, so bursts at time 0 fire on the next
        // step.
        if (to <= 0.0f) {
            elapsed_ = 0.0f;
            break;
        }
    }
}

float ParticleEffect::SizeOf(const Particle& p) const {
    return Lerp(settings.sizeStart, settings.sizeEnd, Clamp01(p.age / p.lifetime));
}

Vec4 ParticleEffect::ColorOf(const Particle& p) const {
    return glm::mix(settings.colorStart, settings.colorEnd, Clamp01(p.age / p.lifetime));
}

}  // namespace ty
