// ObstacleStore: the hazard store of a course — one offer (ObstacleUI) per catalogue entry, built under
// `obstacleUIParent` when the store wakes, in catalogue order; the kinds' look-up by id for loading a
// saved course and for refunds; and the world spot below the store where bought hazards appear. While
// enabled, every change of the wallet and every start and end of a drag re-check what can be bought.
// The last copy to wake becomes Instance.
//
// Configuration: `obstacleSettings` (the catalogue), `obstacleUIPrefab`, `obstacleUIParent`, `canvas`,
// `spawnPosition`, `customScrollRect`, `obstaclePlacement`, `player`.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace ty {
class Canvas;
class UiRect;
}  // namespace ty

namespace KestroGames {
class Player;
}

namespace KestroGames::Tumbleyard {

struct ObstacleSettings;
class Obstacle;
class ObstacleUI;
class ObstaclePlacement;
class CustomScrollRect;

class ObstacleStore : public ty::Component {
  public:
    static inline ty::Ref<ObstacleStore> Instance;

    std::vector<std::shared_ptr<const ObstacleSettings>> obstacleSettings;
    ty::Ref<ObstacleUI> obstacleUIPrefab;
    std::vector<ty::Ref<ObstacleUI>> obstacleUIs;
    ty::Ref<ty::Transform> obstacleUIParent;
    ty::Ref<ty::Canvas> canvas;
    ty::Ref<ty::UiRect> spawnPosition;
    ty::Ref<CustomScrollRect> customScrollRect;
    ty::Ref<ObstaclePlacement> obstaclePlacement;
    ty::Ref<Player> player;

    // The index of the first entry whose template has this id, or -1.
    int GetObstacleWithId(int id) const;
    // The kind's template for a saved hazard: its damage refreshed, its offer's level one up. Null (with
    // "Obstacle with id N not found" in the log) for an id the catalogue lacks.
    Obstacle* GetObstacle(int id);
    // The kind's first price whatever its level (refunds pay half of it); 0 with the log line when unknown.
    float GetObstaclePrice(int id) const;
    // The course-plane point under a rectangle of the store's canvas; the zero vector when the camera's ray
    // through it never meets the plane x = 0 in front of it.
    ty::Vec3 GetWorldPositionFromUI(const ty::UiRect& rect) const;
    ty::Vec3 GetWorldSpawnPosition() const;
    // Every offer's button is pressable exactly when the offer can be bought.
    void SetAvailability();
    // Takes the hazard's price from the wallet when it holds that much; false (and nothing taken) otherwise.
    bool BuyObstacle(const Obstacle& obstacle);

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    const ObstacleSettings* Entry(int id) const;
};

}  // namespace KestroGames::Tumbleyard
