/*
 * Simulates and draws short-lived particles directly in screen points. Play emits the bursts due
 * at time zero; each later UiStep advances the clock, emits newly due bursts, moves the particles
 * and then raises the arrival events, and Draw turns each particle into one quad. The pool is a
 * dense vector whose order changes as particles die. Playing ends once the last burst time is
 * reached, while particles already in flight go on. Steps arrive through the ticker registration
 * made on enabling.
 */
#include "engine/ui/UiParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace ty {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;
}

UiParticleEffect::UiParticleEffect(const UiParticleEffect& o)
    : Graphic(o),
      UiTicker(o),
      bursts(o.bursts),
      maxParticles(o.maxParticles),
      playOnEnable(o.playOnEnable),
      lifetime(o.lifetime),
      speedRange(o.speedRange),
      directionDegrees(o.directionDegrees),
      spreadDegrees(o.spreadDegrees),
      gravity(o.gravity),
      drag(o.drag),
      sizeRange(o.sizeRange),
      spinDegrees(o.spinDegrees),
      endColor(o.endColor),
      randomColors(o.randomColors),
      sprite(o.sprite),
      seed(o.seed),
      emitterTarget(o.emitterTarget),
      attractor(o.attractor),
      attractDelay(o.attractDelay),
      attractDuration(o.attractDuration) {
    // A pooled copy is made with its scene: taking its pool here means waking it in play allocates nothing.
    ReservePool();
}

// Runs from the copy constructor and again on wake. A reserve never shrinks, so repeating it is
// free unless the settings have grown; a negative maxParticles counts as zero.
void UiParticleEffect::ReservePool() {
    particles_.reserve(size_t(std::max(maxParticles, 0)));
    bursts.reserve(std::max<size_t>(bursts.size(), kBurstsKept));
}

void UiParticleEffect::SetBurst(int index, float time, int count) {
    if (index < 0)
        return;
    // Gaps are filled with zero-count bursts, which EmitDue skips: SetBurst(2, 0.5, 10) on an
    // empty list leaves entries 0 and 1 silent.
    if (size_t(index) >= bursts.size())
        bursts.resize(size_t(index) + 1, UiBurst{time, 0});
    bursts[size_t(index)] = UiBurst{time, count};
}

bool UiParticleEffect::ScreenPointOf(const Transform& t, Vec2& screen) {
    if (UiRect* rect = t.GetObject().Get<UiRect>()) {
        glm::mat3 m = rect->LocalToScreenMatrix();
        // A zero matrix is how LocalToScreenMatrix reports failure; going on would yield (0, 0),
        // which looks like a real screen corner.
        if (m == glm::mat3(0.0f))
            return false;  // a world canvas with no camera to see it through
        screen = rect->LocalPointToScreen(Vec2(0.0f));
        return true;
    }
    for (const Transform* p = t.Parent(); p; p = p->Parent()) {
        const Canvas* canvas = p->GetObject().Get<Canvas>();
        if (canvas && canvas->mode == CanvasMode::Screen) {
            canvas->Sync();
            screen = Vec2(t.Position());  // world coordinates under a screen canvas are screen points
            return true;
        }
    }
    UiSystem* ui = UiSystem::Find();
    return ui && ui->WorldToScreen(t.Position(), screen);
}

Vec2 UiParticleEffect::EmitterScreenPoint() const {
    Vec2 screen(0.0f);
    if (Transform* target = emitterTarget.Get()) {
        if (ScreenPointOf(*target, screen))
            return screen;
        if (!warnedProjection_) {
            const_cast<UiParticleEffect*>(this)->warnedProjection_ = true;
            Log::Warning(
                "UiParticleEffect '{}': its emitter '{}' cannot be seen on the screen (no camera "
                "projection given to the UiSystem?); emitting from the effect itself",
                GetObject().Name(), target->GetObject().Name());
        }
    }
    ScreenPointOf(GetTransform(), screen);
    return screen;
}

void UiParticleEffect::Play() {
    // Activating an effect that plays when enabled and then playing it in the same frame starts it once.
    if (playing_ && playFrame_ == Time::FrameIndex() && time_ == 0.0f)
        return;
    playFrame_ = Time::FrameIndex();
    playing_ = true;
    emitted_ = 0;
    time_ = 0.0f;
    // EmitDue excludes previousTime_ itself, so starting at 0 would miss bursts set for time 0; -1
    // lets them through.
    previousTime_ = -1.0f;
    EmitDue();
    previousTime_ = 0.0f;
}

void UiParticleEffect::Stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles)
        particles_.clear();
}

void UiParticleEffect::EmitDue() {
    for (const UiBurst& b : bursts) {
        // Open at the start and closed at the end, so neighbouring steps do not fire a burst
        // twice: one at 0.2 fires in the step from 0.1 to 0.2, not in the next.
        if (b.count > 0 && b.time > previousTime_ && b.time <= time_)
            Emit(b.count);
    }
}

void UiParticleEffect::Emit(int count) {
    int room = maxParticles - int(particles_.size());
    if (count > room) {
        if (!warnedFull_) {
            warnedFull_ = true;
            Log::Warning(
                "UiParticleEffect '{}': a burst of {} needs more than the {} particles of its pool; "
                "raise maxParticles",
                GetObject().Name(), count, maxParticles);
        }
        // With 64 slots and 50 alive, a burst of 20 emits 14. Room turns negative if maxParticles
        // was lowered mid-flight, hence the clamp.
        count = std::max(room, 0);
    }
    UiRect* rect = Rect();
    // Canvas units become screen points here, so a particle keeps the size it was born with even
    // if the canvas scale changes later.
    float scale = rect ? rect->ScreenScale() : 1.0f;
    Vec2 origin = EmitterScreenPoint();
    for (int i = 0; i < count; ++i) {
        Particle p;
        // The spread is the full width of the cone: direction 90 with spread 60 gives 60 to 120
        // degrees.
        float angle = (directionDegrees + random_.Range(-0.5f, 0.5f) * spreadDegrees) * kDegrees;
        float speed = random_.Range(speedRange.x, speedRange.y) * scale;
        p.position = p.shown = origin;
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.size = random_.Range(sizeRange.x, sizeRange.y) * scale;
        p.rotation = random_.Range(0.0f, 360.0f);
        p.spin = random_.Range(-spinDegrees, spinDegrees);
        p.color = randomColors.empty() ? Vec4(1.0f)
                                       : randomColors[size_t(random_.Range(0, int(randomColors.size())))];
        particles_.push_back(p);
        ++emitted_;
    }
}

void UiParticleEffect::UiStep(float dt) {
    if (dt <= 0.0f)
        return;
    if (playing_) {
        previousTime_ = time_;
        time_ += dt;
        EmitDue();
        float last = 0.0f;
        for (const UiBurst& b : bursts)
            last = std::max(last, b.time);
        if (time_ >= last)
            playing_ = false;
    }
    Vec2 target(0.0f);
    // Looked up on every step so a moving target is followed. While it cannot be placed on the
    // screen, particles age out by lifetime instead.
    bool attracting = attractor && ScreenPointOf(*attractor, target);
    UiRect* rect = Rect();
    float scale = rect ? rect->ScreenScale() : 1.0f;
    // Exponential decay does not depend on the step length: drag 3 over 0.1 s keeps about 0.74,
    // the same as two steps of 0.05 s.
    float keep = std::exp(-drag * dt);
    int arrived = 0;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        p.velocity += gravity * scale * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        p.shown = p.position;
        bool done = false;
        if (attracting) {
            // With delay 0.3 and duration 0.6, age 0.6 gives k = 0.5 and a pull of k * k = 0.25 of
            // the way.
            float k = attractDuration > 0.0f ? (p.age - attractDelay) / attractDuration : 1.0f;
            if (k >= 1.0f) {
                done = true;
                ++arrived;
            } else if (k > 0.0f) {
                // Ease in: the pull starts gently and ends fast, as if the target drew the particle in.
                p.shown = glm::mix(p.position, target, k * k);
            }
        } else if (p.age >= lifetime) {
            done = true;
        }
        if (done) {
            // Order is given up for constant-time removal; i stays put so that the particle moved
            // into this slot is stepped too.
            particles_[i] = particles_.back();
            particles_.pop_back();
        } else {
            ++i;
        }
    }
    // Settled before any handler runs, since a handler that calls Play can change both particles_
    // and playing_.
    bool last = arrived > 0 && particles_.empty() && !playing_;
    for (int i = 0; i < arrived; ++i)
        onParticleArrived.Raise();
    if (last)
        onLastParticleArrived.Raise();
}

void UiParticleEffect::Draw(UiPainter& painter) const {
    if (particles_.empty())
        return;
    // Particles are already in screen points, so the widget's own transform must not be applied to
    // them.
    painter.SetTransform(glm::mat3(1.0f), 1.0f);
    const Sprite* s = sprite.HasTexture() ? &sprite : nullptr;
    float span = attractor ? attractDelay + attractDuration : lifetime;
    for (const Particle& p : particles_) {
        float t = span > 0.0f ? std::clamp(p.age / span, 0.0f, 1.0f) : 1.0f;
        Vec4 c = DrawColor() * p.color * glm::mix(Vec4(1.0f), endColor, t);
        float r = p.rotation * kDegrees;
        Vec2 ax = Vec2(std::cos(r), std::sin(r)) * (p.size * 0.5f);
        Vec2 ay = Vec2(-ax.y, ax.x);
        const Vec2 corners[4] = {p.shown - ax - ay, p.shown - ax + ay, p.shown + ax + ay, p.shown + ax - ay};
        painter.FillQuad(corners, c, s);
    }
}

void UiParticleEffect::OnWake() {
    // Play does not reseed, so a second play carries on the random sequence rather than repeating
    // the first.
    random_.Seed(seed);
    // Tops the pool up if the settings grew since it was made.
    ReservePool();
}

void UiParticleEffect::OnEnabled() {
    Graphic::OnEnabled();
    if (UiSystem* ui = UiSystem::Find())
        ui->RegisterTicker(*this);
    if (playOnEnable)
        Play();
}

void UiParticleEffect::OnDisabled() {
    Graphic::OnDisabled();
    Stop(true);
    if (UiSystem* ui = UiSystem::Find())
        ui->UnregisterTicker(*this);
}

}  // namespace ty
