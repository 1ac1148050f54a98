// CourseStore: the course editor's pieces in the course scene — the store strip along the bottom of the
// portrait screen (one offer per catalogue entry, each with a picture rendered from the kind's template and
// its price), the delete area with its refund text that shows during a drag, the spot where bought hazards
// appear, and the placement controller that owns the player's hazards.
//
// The store is built switched off; ActivateCourseStore switches it on once the rest of the course is awake
// (the offers ask the wallet what they can sell) and lays the offers out in a row.
#pragma once

#include "game/Course/ObstacleCatalogue.h"

class MapDragController;

namespace ty {
class Canvas;
class TextLabel;
class Transform;
class UiRect;
}  // namespace ty

namespace KestroGames {
class Player;
}
namespace KestroGames::Tumbleyard {
class CustomScrollRect;
class ObstaclePlacement;
class ObstacleStore;
}  // namespace KestroGames::Tumbleyard

namespace content {

struct CourseEditorTuning;

struct CourseStoreLayout {
    // The strip's height in canvas units (the portrait reference is 1080 × 1920).
    static constexpr float kStripHeight = 340.0f;
    static constexpr float kOfferWidth = 240.0f;
    static constexpr float kOfferHeight = 300.0f;
    static constexpr float kOfferGap = 20.0f;
    static constexpr float kPictureSize = 190.0f;
    static constexpr int kPicturePixels = 192;
    // Where bought hazards appear: this far above the strip's top, in the middle of the screen.
    static constexpr float kSpawnAboveStrip = 380.0f;
    // Bought hazards keep right of the start platform (z), so none lands where the figure is launched.
    static constexpr float kSpawnLeastZ = -3.5f;
};

struct CourseStoreOptions {
    ty::Canvas* canvas = nullptr;
    ty::Transform* worldParent = nullptr;
    KestroGames::Tumbleyard::ObstacleCatalogueEntries catalogue;
    KestroGames::Player* player = nullptr;
    MapDragController* camera = nullptr;
    const CourseEditorTuning* tuning = nullptr;
    // The lowest height a hazard has stood at before any is placed.
    float minYposition = 0.0f;
};

struct CourseStore {
    KestroGames::Tumbleyard::ObstacleStore* store = nullptr;
    KestroGames::Tumbleyard::ObstaclePlacement* placement = nullptr;
    KestroGames::Tumbleyard::CustomScrollRect* list = nullptr;
    ty::UiRect* deleteArea = nullptr;
    ty::TextLabel* deleteText = nullptr;
    ty::UiRect* spawnSpot = nullptr;
};

CourseStore BuildCourseStore(const CourseStoreOptions& options);
void ActivateCourseStore(const CourseStore& store);

}  // namespace content
