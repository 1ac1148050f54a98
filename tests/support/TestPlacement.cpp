/*
 * Keeps a list of hazards cloned from templates, and turns it into parallel lists of ids and
 * positions and back. Templates must be registered before Place or LoadObstacles needs them.
 */
#include "support/TestPlacement.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace ty::testing {

void TestPlacement::AddTemplate(int id, const Quat& rotation) {
    SceneObject& hazard = SceneObject::CreateTemplate("hazard " + std::to_string(id));
    hazard.Add<TestHazard>().id = id;
    hazard.GetTransform().SetLocalRotation(rotation);
    templates[id] = &hazard;
}

SceneObject& TestPlacement::Place(int id, const Vec3& position, const Quat& rotation) {
    // An unknown id throws here, before anything is cloned or listed.
    SceneObject& copy = Clone(*templates.at(id), position, rotation, &GetTransform());
    spawnedObstacles.push_front(&copy.GetTransform());
    return copy;
}

TestPlacement::ObstacleSnapshot TestPlacement::SaveObstacles() {
    ObstacleSnapshot snapshot;
    for (const Ref<Transform>& hazard : spawnedObstacles) {
        // Empty references are left out of both lists, so ids and positions still pair up.
        if (!hazard)
            continue;
        snapshot.first.push_back(hazard->GetObject().Get<TestHazard>()->id);
        snapshot.second.push_back(KestroGames::SerializableVector3::FromVector(hazard->Position()));
    }
    return snapshot;
}

void TestPlacement::LoadObstacles(const std::vector<int>& obstacles,
                                  const std::vector<KestroGames::SerializableVector3>& positions) {
    ++loadCalls;
    // The shorter list decides: three ids with two positions give two hazards.
    for (size_t i = 0; i < obstacles.size() && i < positions.size(); ++i) {
        const auto found = templates.find(obstacles[i]);
        if (found == templates.end() || !found->second) {
            Log::Error("Obstacle with id {} not found", obstacles[i]);
            continue;
        }
        const SceneObject& original = *found->second;
        // The save holds no rotation, so a hazard placed with its own turn comes back with its
        // template's.
        SceneObject& copy = Clone(original, positions[i].ToVector(), original.GetTransform().LocalRotation(),
                                  &GetTransform());
        spawnedObstacles.push_back(&copy.GetTransform());
    }
    // Raised even when some entries were skipped.
    OnGameLoaded.Raise();
}

}  // namespace ty::testing
