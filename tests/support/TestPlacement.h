// TestPlacement: a placement controller for save tests. Hazards are plain objects carrying a TestHazard
// (their kind id), copied from templates registered by id: Place puts one on the course as a purchase
// does (front of the list, any rotation), LoadObstacles rebuilds a saved course as the real controller
// does (each at its saved position with its template's rotation, appended in order; an unknown id is
// logged as the store logs it and skipped), SaveObstacles walks the list.
#pragma once

#include <map>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/Course/ObstaclePlacement.h"

namespace ty::testing {

class TestHazard : public Component {
  public:
    int id = 0;
};

class TestPlacement : public KestroGames::Tumbleyard::ObstaclePlacement {
  public:
    std::map<int, Ref<SceneObject>> templates;
    int loadCalls = 0;

    // A template for `id`, turned by `rotation`.
    void AddTemplate(int id, const Quat& rotation = IdentityRotation());
    SceneObject& Place(int id, const Vec3& position, const Quat& rotation = IdentityRotation());

    ObstacleSnapshot SaveObstacles() override;
    void LoadObstacles(const std::vector<int>& obstacles,
                       const std::vector<KestroGames::SerializableVector3>& positions) override;
};

}  // namespace ty::testing
