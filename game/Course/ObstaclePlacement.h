// ObstaclePlacement: the course editor's placement controller. It owns the hazards on the course: it makes
// a new one when the store sells one and finds it a free spot below the store, lets the player press any
// hazard and drag it over the course plane (x = 0), shakes and tints one that may not be dropped where it
// is, and on release places it, puts it back where the drag began, or deletes it over the delete area for
// half its kind's first price. It hands the list of hazards to the course save and rebuilds it at start.
// Its events tell the camera and the tutorial what the player is doing.
//
// The last copy to wake becomes Instance. Configuration: `deleteObstacleButton`, `deleteText`,
// `errorMaterial`, `obstacleStore`, `lerpSpeed`, `shakeDuration`, `shakeMagnitude`, `mapDragController`,
// `spawnDownOverlaplayer`, `spawnLeastZ`, `moveOffset`, `offset`, `minYposition` (its start value);
// `mainCamera` is the main camera when left empty.
#pragma once

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "game/SaveLoad/SerializableVector3.h"

class MapDragController;

namespace ty {
class Camera;
class TextLabel;
class UiRect;
}  // namespace ty

namespace KestroGames::Tumbleyard {

class Obstacle;
class ObstacleStore;

class ObstaclePlacement : public ty::Component {
  public:
    // The spawn-spot search: candidates tried, the radius that must be free around one, and how far above
    // the last candidate a hazard goes when no candidate was free.
    static constexpr int kSpawnCandidates = 100;
    static constexpr float kSpawnClearance = 1.0f;
    static constexpr float kSpawnFallbackRise = 5.0f;
    // The delete area grows to this scale while the dragged hazard is over it.
    static constexpr float kDeleteAreaHoverScale = 1.5f;

    static inline ty::Ref<ObstaclePlacement> Instance;

    static inline ty::Event<> OnBuyObstacle;
    static inline ty::Event<Obstacle*> OnObstacleBought;
    static inline ty::Event<> OnMoveObstacle;
    static inline ty::Event<bool> OnIsDragging;
    static inline ty::Event<> OnGameLoaded;

    // Configuration.
    ty::Ref<ty::UiRect> deleteObstacleButton;
    ty::Ref<ty::TextLabel> deleteText;
    ty::MaterialRef errorMaterial;
    ty::Ref<ObstacleStore> obstacleStore;
    ty::Ref<ty::Camera> mainCamera;
    float shakeDuration = 0.25f;
    float shakeMagnitude = 10.0f;
    float lerpSpeed = 10.0f;
    ty::Ref<MapDragController> mapDragController;
    uint32_t spawnDownOverlaplayer = 0;
    // No spawn spot lies left of this z (the launch area of the course).
    float spawnLeastZ = 1.0f;
    ty::Vec3 moveOffset{0.0f};
    ty::Vec3 offset{0.0f};
    float minYposition = 0.0f;

    // State.
    bool isDraggingObstacle = false;
    ty::Ref<Obstacle> selectedObstacle;
    ty::Vec3 startPosition{0.0f};
    ty::Vec3 startOffset{0.0f};
    // The pointer is over the delete area in this frame.
    bool overDeleteArea = false;
    // Set while the skin shop is open: the pointer is left alone.
    bool shopOpen = false;
    bool isShaking = false;
    ty::RoutineHandle errorCoro;

    // Every hazard on the course, newest purchase first, loaded ones in their saved order.
    std::list<ty::Ref<ty::Transform>> spawnedObstacles;

    // The store sold a hazard of this template's kind: a copy waits, in edit mode, at a free spot below the
    // store. Returns the copy, or null while a drag is in progress (the sale then makes nothing).
    Obstacle* BuyObstacle(const Obstacle& obstacleTemplate);
    // A hazard on the course was pressed: the player starts moving it.
    virtual void MoveSelectedObstacle(Obstacle* obstacle);
    // Takes the hazard off the course for good (a bomb that went off); a drag of it ends.
    virtual void RemoveObstacle(Obstacle* obstacle);
    // A drag that starts from an offer: the copy follows the pointer at once.
    void SetSelectedObstacle(const Obstacle& obstacleTemplate);

    // The course as the save keeps it: each hazard's kind id and world position, in list order.
    using ObstacleSnapshot = std::pair<std::vector<int>, std::vector<SerializableVector3>>;
    virtual ObstacleSnapshot SaveObstacles();
    // Rebuilds a saved course (same pair, same order), then raises OnGameLoaded.
    virtual void LoadObstacles(const std::vector<int>& obstacles,
                               const std::vector<SerializableVector3>& positions);

    // The pointer on the course plane (x = 0), or the zero vector when its ray misses the plane.
    ty::Vec3 GetMousePos() const;
    // The screen point is over the delete area, and there are at least two hazards to delete one of.
    bool InsideDeleteRect(ty::Vec2 mousePosition) const;

    void OnWake() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;
    void OnFrame() override;

  private:
    ty::Vec3 FindSpawnSpot();
    void MovePreview(ty::Vec3 position);
    void UpdateObstaclePosition(ty::Vec3 position);
    void PlaceObstacle(ty::Vec3 position);
    void ResetPreview();
    void StopPlacing(bool deleteObstacle);
    ty::Routine ErrorPlacing(ty::Ref<ty::Transform> target);
    void StartShake();
    void StopShake();
    void ShowDeleteArea(bool shown);
    void ScaleDeleteArea(float scale);
    void LowerMinY(float y);
    void ForgetObstacle(const Obstacle& obstacle);
    // Half the kind's first price, the refund of a deletion.
    float Refund(const Obstacle& obstacle) const;

    // What deleting the hazard in hand pays, worked out when the drag starts (an unknown kind is reported
    // once, not every frame), and the refund the delete text shows, rewritten only when it changes.
    float dragRefund_ = 0.0f;
    int shownRefund_ = -1;
};

}  // namespace KestroGames::Tumbleyard
