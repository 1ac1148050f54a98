// Places in front of a machine group are kept clear of hazards: the groups stand behind the course plane,
// so a hazard there would take every tap meant for the group.
#include <gtest/gtest.h>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/press/PressArea.h"
#include "game/Autoplay/MachineFronts.h"
#include "game/Economy/MachineGroup.h"
#include "game/Economy/MachineYard.h"
#include "game/Economy/ProductionManager.h"
#include "support/EngineTest.h"

namespace {

using KestroGames::Autoplay::InFrontOfAMachine;
using ty::Vec3;

class MachineFrontsTest : public ty::testing::EngineTest {};

TEST_F(MachineFrontsTest, APlaceBeforeAGroupIsInFrontAndTheRampsAreNot) {
    content::RegisterScenes();
    GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(content::kCourseSceneName));
    RunFrames(2);
    ASSERT_TRUE(KestroGames::ProductionManager::Instance);
    const auto& groups =
        KestroGames::ProductionManager::Instance->GetObject().Get<KestroGames::MachineYard>()->groups;
    ASSERT_FALSE(groups.empty());
    for (const auto& group : groups) {
        const ty::Transform* pressed = nullptr;
        for (ty::Transform* child : group->GetTransform().Children()) {
            if (child->GetObject().Get<ty::PressArea>())
                pressed = child;
        }
        ASSERT_NE(pressed, nullptr);
        const ty::PressArea& area = *pressed->GetObject().Get<ty::PressArea>();
        Vec3 before = pressed->PointToWorld(area.Center());
        before.x = 0.0f;  // on the course plane, in front of the group
        EXPECT_TRUE(InFrontOfAMachine(before, 0.0f)) << group->GetObject().Name();
        EXPECT_FALSE(InFrontOfAMachine(before + Vec3(0.0f, 8.0f, 0.0f), 0.8f)) << "high above it";
    }
    // The first course's ramps and the tutorial's spot stand clear of every group.
    EXPECT_FALSE(InFrontOfAMachine(Vec3(0.0f, 14.0f, -3.0f), 0.8f));
    EXPECT_FALSE(InFrontOfAMachine(Vec3(0.0f, 8.3f, 1.5f), 0.8f));
}

}  // namespace
