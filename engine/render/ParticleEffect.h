// ParticleEffect: a burst or stream of small camera-facing quads — sparks, coins' glints, explosions.
//
// Configuration is plain data (ParticleSettings): bursts at times within the cycle, a steady rate,
// lifetime, speed, gravity, drag, and size and colour from birth to death. Particles start at the object's
// position, fly out in a cone around its Up() (a sphere at 180°) and then live in world space. The
// simulation steps in SceneGraphics' Frame slot, so it runs the same headless; only drawing needs a
// window. The pool of `maxParticles` is filled when the effect wakes; emission past it is dropped.
// Random choices come from the effect's own seeded stream, never the game's.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"

namespace ty {

class SceneGraphics;

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
};

struct ParticleSettings {
    float duration = 1.0f;  // length of one emission cycle
    bool looping = false;
    float ratePerSecond = 0.0f;
    std::vector<ParticleBurst> bursts{ParticleBurst{}};
    float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
    float speedMin = 1.0f, speedMax = 3.0f;
    float gravity = 1.0f;  // multiples of 9.81 m/s² downwards
    float drag = 0.0f;     // fraction of speed lost per second
    float sizeStart = 0.15f, sizeEnd = 0.0f;
    Vec4 colorStart{1.0f}, colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    float coneAngle = 25.0f;  // degrees from Up(); 180 = every direction
    float emitRadius = 0.0f;  // particles start within this distance of the object
    int maxParticles = 256;
    uint64_t seed = 0;  // 0: one from SceneGraphics, in wake order
};

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleEffect : public Component {
  public:
    ParticleEffect() = default;
    explicit ParticleEffect(ParticleSettings s);
    ParticleEffect(const ParticleEffect& other);

    // Starts a new emission cycle from its beginning (bursts fire again); live particles fly on.
    void Play();
    // Ends emission; live particles fly on unless `clear`.
    void Stop(bool clear = false);
    // Emitting, or particles still alive.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool IsEmitting() const { return emitting_; }
    // Emits `count` particles now (dropped past the pool's size).
    void Emit(int count);
    void Clear() { particles_.clear(); }
    int AliveCount() const { return int(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    float SizeOf(const Particle& p) const;
    Vec4 ColorOf(const Particle& p) const;

    // One simulation step (SceneGraphics calls it every frame with the frame's game time).
    void Step(float dt);

    ParticleSettings settings;
    bool playOnEnable = true;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

    int graphicsIndex = -1;

  private:
    void EmitOne();
    void FireBursts(float from, float to);

    std::vector<Particle> particles_;
    Random random_;
    SceneGraphics* graphics_ = nullptr;
    float elapsed_ = 0.0f;
    float rateCarry_ = 0.0f;
    bool emitting_ = false;
    bool justStarted_ = false;
};

}  // namespace ty
