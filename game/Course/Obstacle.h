// Obstacle: the base of every hazard the player buys and places. It owns what all kinds share: when a
// touch of the figure counts as a hit (a cool-down in game time and, for solid contacts, a least speed of
// the hips), the damage and the coins a hit releases, the hit sounds, the placement-error bookkeeping while
// the hazard is dragged over the course, the edit look (marker, convex copy of the mesh collider, error
// tint), the press that starts a move, and the reactions to the figure's reset. The fields of all of it
// live here; the edit look's work is ObstacleEditLook's and the placement-error bookkeeping is
// ObstacleErrorTracker's, so this file keeps to the hit rules, sounds and coins.
//
// Kinds derive from it and override the hooks below; a kind that extends OnWake, OnEnabled or OnDisabled
// runs the base first. Configuration comes from the template (and the catalogue's tuning through
// ApplyTuning); `colliders` and `meshRenderer` are gathered by CollectParts when content builds the
// template (and at waking when the template left them empty).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "game/Course/IObstacle.h"

class ParticlePool;

namespace ty {
class AudioSource;
class Collider;
class MeshRenderer;
class SkinnedMeshRenderer;
class SceneObject;
struct Contact;
}  // namespace ty

namespace KestroGames::Tumbleyard {

struct ObstacleSettings;
class ObstacleTuning;

class Obstacle : public ty::Component, public IObstacle {
  public:
    // Radius of the random scatter of the coins around the point of a hit.
    static constexpr float kCoinScatterRadius = 0.1f;
    // Least time between two hit sounds, and between a forced sound and the sound before it.
    static constexpr float kSoundGap = 0.1f;
    static constexpr float kForcedSoundGap = 0.25f;
    // The convex copy used while placing is a little smaller than the real shape, so that a hazard set
    // down flush against another is not refused.
    static constexpr float kConvexCopyScale = 0.9f;

    bool soundForcedOff = false;
    std::vector<ty::Ref<ty::AudioSource>> audioSource;
    int currentSound = 0;
    ty::Ref<ty::SceneObject> selectedSprite;
    float minHipsVelocity = 0.0f;
    int id = 0;
    bool canBeInsideOther = false;
    float damage = 1.0f;
    float hitForce = 0.0f;
    std::shared_ptr<const ObstacleSettings> obstacleSettings;
    int Price = 0;
    std::string ObstacleName;
    std::vector<ty::Ref<ty::Collider>> colliders;
    std::vector<ty::MaterialRef> _materials;
    std::vector<ty::Ref<ty::MeshRenderer>> meshRenderer;
    std::vector<ty::Ref<ty::SkinnedMeshRenderer>> skinnedMeshRenderer;
    std::vector<ty::MaterialRef> _skinnedMaterials;
    bool error = false;
    bool errorChecking = false;
    bool checkCollisionEnter = false;
    ty::Ref<ty::SceneObject> childCollider;
    uint32_t layerMask = 0;
    uint32_t ragdollLayer = 0;
    float soundTimer = 0.0f;
    float collisionTimer = 0.0f;
    float ragdollCollisionTimer = 0.2f;

    // ---- IObstacle ----
    ty::Vec3 GetPosition() const override;
    void SetPosition(const ty::Vec3& position) override;
    ty::Quat GetRotation() const override;
    void SetRotation(const ty::Quat& rot) override;

    // ---- hooks of the kinds ----
    virtual void ResetRagdoll() {}
    // The waking step (materials, layer masks); kinds that extend it call it first.
    void OnWake() override;
    virtual void Collision(const ty::Contact& /*collision*/) {}
    virtual void RagdollTriggerExit(ty::Collider& /*other*/) {}
    virtual void Trigger(ty::Collider& /*other*/) {}
    // The hit rule for solid contacts with the figure.
    virtual void RagdollCollision(const ty::Contact& collision);
    // The kind's reaction to a counted solid hit.
    virtual void RagdollColliderHandling(const ty::Contact& /*collision*/) {}
    // Records a counted hit: the cool-down starts and the figure loses `damage` health.
    virtual void RagdollColliderHandling();
    // The hit rule for the figure inside one of the hazard's triggers.
    virtual void RagdollTrigger(ty::Collider& other);
    virtual void CollisionExit();
    // Reads the kind's tuning from the catalogue onto this (template) component. The base reads
    // "hitForce", "minHipsVelocity" and "ragdollCollisionTimer"; kinds call it first and add their own.
    virtual void ApplyTuning(const ObstacleTuning& tuning);
    // The game time the hazard last acted on the figure, for run reports: its last counted hit, unless the
    // kind acts without hits (a push, a jolt) and says otherwise.
    virtual float LastActionTime() const { return collisionTimer; }

    // ---- called by the placement controller ----
    void SetConvex(bool value);
    void ErrorPlacing(bool value, const ty::MaterialRef& errorMaterial);
    // error = value, except that a hazard allowed inside others never reports one.
    void SetError(bool value);

    // ---- for the kinds ----
    void PlaySound();
    void ForceSound();
    // The coins of one hit, around the other collider's position.
    void SpawnCoins(ty::Collider& other);
    // How many coins one hit releases: damage × the figure's multiplier, rounded up.
    int CoinsPerHit() const;

    // Gathers every collider, mesh renderer and skinned mesh renderer of the hierarchy (inactive parts
    // included) into `colliders`, `meshRenderer` and `skinnedMeshRenderer`. Content calls it once the
    // template is built.
    void CollectParts();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnContactBegin(const ty::Contact& contact) override;
    void OnContactStay(const ty::Contact& contact) override;
    void OnContactEnd(const ty::Contact& contact) override;
    // A limb is inside from its first overlapping step: a fast one may cross a thin trigger within it.
    void OnTriggerBegin(ty::Collider& other) override;
    void OnTriggerStay(ty::Collider& other) override;
    void OnTriggerEnd(ty::Collider& other) override;
    // A press on one of the hazard's colliders starts moving it (DragObstacleHelper forwards presses on
    // child colliders here).
    void OnPressed() override;

  protected:
    bool IsRagdoll(const ty::SceneObject& object) const;
    bool InLayerMask(const ty::SceneObject& object) const;
    void SpawnCoinsAt(const ty::Contact& collision);

  private:
    // Every step another collider is inside one of the triggers, its first included.
    void TriggerInside(ty::Collider& other);
    ty::Routine SetRotCoro(ty::Quat r);
    void PlayCurrentSource();
    // `coins`, or the coin pool's size when it holds fewer (warned once).
    int CoinsThePoolHolds(const ParticlePool& pool, int coins);

    // A subscription belongs to the live component that made it; a copy starts without one.
    struct Subscription {
        ty::SubscriptionId id = 0;
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) = delete;
    };
    Subscription collisionExitSubscription_;
    Subscription resetSubscription_;
    bool warnedNoPool_ = false;
    bool warnedPoolCap_ = false;
};

}  // namespace KestroGames::Tumbleyard
