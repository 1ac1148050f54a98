#include "content/PoolTemplates.h"

#include "content/CourseLayers.h"

#include "content/HazardSounds.h"
#include "content/Humanoid.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/UiParticleEffect.h"
#include "engine/ui/UiRect.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/CoinParticle.h"
#include "game/Template/DeactivateWhenFinished.h"
#include "game/Template/ParticlePool.h"
#include "game/Template/UiParticlePlayer.h"

namespace content {

namespace {

// The course's layer table places coins here; tests without a course get the same index.
constexpr int kCoinLayerIndex = CourseLayer::Coin;

// A coin: 3 cm of gold, 30 cm across — big enough to read on a phone at the course camera's distance.
constexpr float kCoinRadius = 0.15f;
constexpr float kCoinThickness = 0.04f;
constexpr float kCoinMass = 0.05f;
const ty::Vec4 kGold{1.0f, 0.78f, 0.15f, 1.0f};

ty::SceneObject& InactiveTemplate(const char* name) {
    ty::SceneObject& t = ty::SceneObject::CreateTemplate(name);
    t.SetActive(false);
    return t;
}

}  // namespace

int CoinLayer() {
    const int layer = EnsureLayer(kCoinLayerIndex, "Coin", "coins (pushing each other and the figure)");
    if (layer == 0)
        return 0;
    ty::Layers::SetCollide(layer, layer, false);
    ty::Layers::SetCollide(layer, RagdollLayer(), false);
    return layer;
}

ty::SceneObject& BuildCoinTemplate() {
    ty::SceneObject& coin = InactiveTemplate("Coin");
    coin.SetLayer(CoinLayer());
    coin.SetTag("Coin");
    auto material = ty::Material::Create("Coin gold", kGold);
    material->shininess = 0.8f;
    coin.Add<ty::MeshRenderer>(ty::Meshes::Cylinder(kCoinRadius, kCoinThickness, 20), material);
    // A thin box stands in for the disc: it rests flat like a coin and costs less than a hull.
    coin.Add<ty::BoxCollider>().SetSize(ty::Vec3(2.0f * kCoinRadius, kCoinThickness, 2.0f * kCoinRadius));
    auto& body = coin.Add<ty::RigidBody>();
    body.SetMass(kCoinMass);
    body.SetContinuousCollision(true);
    // Sweeping is dear (a coin pile sweeps every step otherwise); only a coin fast enough to cross the
    // thinnest solid in one step needs it.
    body.SetSweepThreshold(0.5f * kThinnestCourseSolid);
    body.SetAngularDrag(0.2f);
    coin.Add<CoinParticle>();
    return coin;
}

ty::SceneObject& BuildHitBurstTemplate() {
    ty::SceneObject& burst = InactiveTemplate("Hit burst");
    ty::ParticleSettings s;
    s.duration = 0.3f;
    s.bursts = {ty::ParticleBurst{0.0f, 12}};
    s.lifetimeMin = 0.2f;
    s.lifetimeMax = 0.4f;
    s.speedMin = 1.5f;
    s.speedMax = 3.5f;
    s.gravity = 0.5f;
    s.drag = 2.0f;
    s.sizeStart = 0.12f;
    s.sizeEnd = 0.0f;
    s.colorStart = ty::Vec4(1.0f, 0.95f, 0.6f, 1.0f);
    s.colorEnd = ty::Vec4(1.0f, 0.6f, 0.1f, 0.0f);
    s.coneAngle = 180.0f;
    s.maxParticles = 16;
    burst.Add<ty::ParticleEffect>(s).playOnEnable = true;
    burst.Add<DeactivateWhenFinished>();
    return burst;
}

ty::SceneObject& BuildExplosionTemplate() {
    ty::SceneObject& boom = InactiveTemplate("Explosion");
    ty::ParticleSettings s;
    s.duration = 0.5f;
    s.bursts = {ty::ParticleBurst{0.0f, 60}, ty::ParticleBurst{0.08f, 30}};
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 1.1f;
    s.speedMin = 3.0f;
    s.speedMax = 8.0f;
    s.gravity = 0.2f;
    s.drag = 2.5f;
    s.sizeStart = 0.6f;
    s.sizeEnd = 1.4f;
    s.colorStart = ty::Vec4(1.0f, 0.7f, 0.2f, 1.0f);
    s.colorEnd = ty::Vec4(0.25f, 0.22f, 0.2f, 0.0f);
    s.coneAngle = 180.0f;
    s.emitRadius = 0.3f;
    s.maxParticles = 96;
    boom.Add<ty::ParticleEffect>(s).playOnEnable = true;
    // The blast's sound goes with the effect: the bomb that asked for it is gone a frame later.
    auto& sound = boom.Add<ty::AudioSource>();
    sound.SetClip(HazardSounds::BombBlast());
    sound.playWhenEnabled = true;
    boom.Add<DeactivateWhenFinished>();
    return boom;
}

ty::SceneObject& BuildMoneyFlightTemplate() {
    ty::SceneObject& flight = InactiveTemplate("Money flight");
    flight.Add<ty::UiRect>().SetSize(ty::Vec2(10.0f));
    auto& e = flight.Add<ty::UiParticleEffect>();
    e.bursts = {ty::UiBurst{0.0f, 1}};
    e.maxParticles = 50;
    e.color = kGold;
    e.sizeRange = ty::Vec2(50.0f, 70.0f);
    e.speedRange = ty::Vec2(300.0f, 800.0f);
    e.drag = 4.0f;
    e.spinDegrees = 180.0f;
    e.attractDelay = 0.3f;
    e.attractDuration = 0.6f;
    // A landed flight goes back to the pool hidden; left shown it would be stepped every frame for nothing.
    flight.Add<DeactivateWhenFinished>();
    return flight;
}

ty::SceneObject& BuildConfettiTemplate() {
    ty::SceneObject& confetti = InactiveTemplate("Confetti");
    auto& rect = confetti.Add<ty::UiRect>();
    // Bursts from the top middle of the screen and rains down.
    rect.SetAnchors(ty::Vec2(0.5f, 1.0f), ty::Vec2(0.5f, 1.0f));
    rect.SetSize(ty::Vec2(10.0f));
    auto& e = confetti.Add<ty::UiParticleEffect>();
    e.bursts = {ty::UiBurst{0.0f, 90}, ty::UiBurst{0.15f, 60}};
    e.maxParticles = 160;
    e.playOnEnable = true;
    e.lifetime = 2.5f;
    e.speedRange = ty::Vec2(600.0f, 1600.0f);
    e.directionDegrees = -90.0f;
    e.spreadDegrees = 150.0f;
    e.gravity = ty::Vec2(0.0f, -900.0f);
    e.drag = 1.5f;
    e.sizeRange = ty::Vec2(18.0f, 34.0f);
    e.spinDegrees = 540.0f;
    e.endColor = ty::Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    e.randomColors = {{0.95f, 0.3f, 0.35f, 1.0f},
                      {0.3f, 0.75f, 0.95f, 1.0f},
                      {1.0f, 0.85f, 0.2f, 1.0f},
                      {0.45f, 0.9f, 0.45f, 1.0f},
                      {0.8f, 0.45f, 0.95f, 1.0f}};
    e.seed = 7;
    confetti.Add<DeactivateWhenFinished>();
    return confetti;
}

ParticlePools AddParticlePools(const ParticlePoolOptions& options) {
    ParticlePools result;

    ty::SceneObject& poolObject = ty::SceneObject::Create("Particle pool", options.worldParent);
    poolObject.SetActive(false);  // configured first, filled when it wakes
    auto& pool = poolObject.Add<ParticlePool>();
    pool.coins = BuildCoinTemplate().Get<ty::RigidBody>();
    pool.hitParticle = BuildHitBurstTemplate().Get<ty::ParticleEffect>();
    pool.explosion = BuildExplosionTemplate().Get<ty::ParticleEffect>();
    pool.poolSize = options.coinPoolSize;
    pool.hitPoolSize = options.hitPoolSize;
    poolObject.SetActive(true);
    result.pool = &pool;

    if (options.interfaceParent) {
        ty::SceneObject& uiObject = ty::SceneObject::Create("Interface particles", options.interfaceParent);
        uiObject.SetActive(false);
        auto& rect = uiObject.Add<ty::UiRect>();
        rect.SetAnchors(ty::Vec2(0.0f), ty::Vec2(1.0f));  // covers its parent
        rect.SetOffsets(ty::Vec2(0.0f), ty::Vec2(0.0f));
        auto& player = uiObject.Add<KestroGames::UiParticlePlayer>();
        player.moneyCollectorEffect = BuildMoneyFlightTemplate().Get<ty::UiParticleEffect>();
        player.confettiEffect = BuildConfettiTemplate().Get<ty::UiParticleEffect>();
        player.moneyImage = options.walletIcon;
        player.cameraTarget = options.cameraTarget;
        player.player = options.wallet;
        player.poolSize = options.moneyFlightPoolSize;
        uiObject.SetActive(true);
        result.interfaceParticles = &player;
    }
    return result;
}

}  // namespace content
