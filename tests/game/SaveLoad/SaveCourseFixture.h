// SaveCourseFixture: a course scene cut down to what a save touches — a profile, a TestPlacement with
// templates for ids 0 to 4 (id 2's turned a quarter about x) and a SaveHelper that loads at its first
// frame — plus helpers to read the level's files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "game/SaveLoad/Player.h"
#include "game/SaveLoad/SaveHelper.h"
#include "support/EngineTest.h"
#include "support/TestPlacement.h"

namespace KestroGames::testing {

class SaveCourseFixture : public ty::testing::EngineTest {
  protected:
    static constexpr float kSceneMoney = 7.0f;

    // Builds the scene (storing `level` first when given) and runs frames until its load has finished.
    void StartCourse(std::optional<int> level = std::nullopt, bool loadAtStart = true) {
        if (level)
            ty::Settings().SetInt(Player::levelkey, *level);
        LoadScene([this, loadAtStart] {
            ty::SceneObject& root = ty::SceneObject::Create("course");
            root.SetActive(false);
            player_ = &ty::SceneObject::Create("Player", &root.GetTransform()).Add<Player>();
            player_->money = kSceneMoney;
            placement_ =
                &ty::SceneObject::Create("Placement", &root.GetTransform()).Add<ty::testing::TestPlacement>();
            for (int id = 0; id < 5; ++id)
                placement_->AddTemplate(
                    id, id == 2 ? ty::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f}) : ty::IdentityRotation());
            helper_ = &ty::SceneObject::Create("Save helper", &root.GetTransform()).Add<SaveHelper>();
            helper_->obstaclePlacement = placement_;
            helper_->loadAtStart = loadAtStart;
            helper_->courseBounds.min = ty::Vec3(-10.0f, -100.0f, -50.0f);
            helper_->courseBounds.max = ty::Vec3(10.0f, 100.0f, 50.0f);
            root.SetActive(true);
        });
        if (loadAtStart)
            RunUntilLoaded();
    }

    void RunUntilLoaded() {
        for (int frame = 0; frame < 30 && !helper_->IsLoadFinished(); ++frame)
            RunFrames(1);
        ASSERT_TRUE(helper_->IsLoadFinished()) << "the load did not finish in 30 frames";
    }

    // Runs frames until game time reaches `seconds` since the engine started.
    void RunUntil(double seconds) {
        const double now = GetEngine().GetClock().gameNow;
        if (seconds > now)
            RunSeconds(seconds - now);
    }

    std::filesystem::path SaveFolder() const { return DataFolder() / "KestroGamesSave"; }
    std::filesystem::path SaveFile(int level) const {
        return SaveFolder() / ("save_" + std::to_string(level) + ".json");
    }
    std::filesystem::path BackupFile(int level) const {
        return SaveFolder() / ("save_" + std::to_string(level) + ".json.bak");
    }
    std::optional<std::string> Read(const std::filesystem::path& file) const {
        return ty::Files::ReadText(file);
    }
    // Every file in the save folder whose name holds `part`.
    std::vector<std::filesystem::path> FilesWith(const std::string& part) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(SaveFolder()))
            if (entry.path().filename().string().find(part) != std::string::npos)
                found.push_back(entry.path());
        return found;
    }

    Player* player_ = nullptr;
    ty::testing::TestPlacement* placement_ = nullptr;
    SaveHelper* helper_ = nullptr;
};

}  // namespace KestroGames::testing
