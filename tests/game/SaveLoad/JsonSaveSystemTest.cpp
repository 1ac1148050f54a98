#include <filesystem>
#include <fstream>

#include "engine/core/Files.h"
#include "game/SaveLoad/JsonSaveSystem.h"
#include "support/EngineTest.h"

namespace KestroGames {
namespace {

namespace fs = std::filesystem;

class JsonSaveSystemTest : public ty::testing::EngineTest {
  protected:
    void WriteAt(const fs::path& file, const std::string& text, fs::file_time_type when) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
        fs::last_write_time(file, when);
    }
};

TEST_F(JsonSaveSystemTest, PathsAreGluedTogetherAsGiven) {
    const std::string root = DataFolder().string();
    EXPECT_EQ(JsonSaveSystem::SAVE_FOLDER(), root);
    EXPECT_EQ(JsonSaveSystem::SavePath("/KestroGamesSave/", 2), root + "/KestroGamesSave/save_2.json");
    // No separator is added: this folder sits beside the data folder, named after it (which is why the
    // position record passes "/positionData/").
    EXPECT_EQ(JsonSaveSystem::SavePath("positionData/", 1), root + "positionData/save_1.json");
}

TEST_F(JsonSaveSystemTest, SaveCreatesTheFolderAndLoadReadsItBack) {
    EXPECT_FALSE(JsonSaveSystem::Load("/KestroGamesSave/", 2));
    EXPECT_TRUE(fs::is_directory(DataFolder() / "KestroGamesSave")) << "Load makes the folder too";

    const std::string text = R"({"0":{"money":250.0},"1":{"Item1":[],"Item2":[]}})";
    ASSERT_TRUE(JsonSaveSystem::Save(text, "/KestroGamesSave/", 2));
    EXPECT_EQ(ty::Files::ReadText(DataFolder() / "KestroGamesSave" / "save_2.json"), text);
    EXPECT_EQ(JsonSaveSystem::Load("/KestroGamesSave/", 2), text);
    EXPECT_FALSE(JsonSaveSystem::Load("/KestroGamesSave/", 3));

    ASSERT_TRUE(JsonSaveSystem::Save("{}", "/KestroGamesSave/", 2));
    EXPECT_EQ(JsonSaveSystem::Load("/KestroGamesSave/", 2), "{}");
}

TEST_F(JsonSaveSystemTest, AFailedWriteKeepsTheOldSave) {
    ASSERT_TRUE(JsonSaveSystem::Save("old", "/KestroGamesSave/", 1));
    ty::Files::testing::FailNextWriteBeforeRename();
    EXPECT_FALSE(JsonSaveSystem::Save("new", "/KestroGamesSave/", 1));
    EXPECT_EQ(JsonSaveSystem::Load("/KestroGamesSave/", 1), "old");
}

TEST_F(JsonSaveSystemTest, LoadPicksTheNewestNameEndingInTheNumber) {
    const fs::path folder = DataFolder() / "KestroGamesSave";
    const auto t0 = fs::file_time_type::clock::now() - std::chrono::hours(1);
    WriteAt(folder / "save_1.json", "one", t0);
    WriteAt(folder / "save_21.json", "twenty-one", t0 + std::chrono::seconds(5));
    WriteAt(folder / "save_12.json", "twelve", t0 + std::chrono::seconds(50));
    WriteAt(folder / "save_1.json.tmp-1", "temporary", t0 + std::chrono::seconds(60));
    EXPECT_EQ(JsonSaveSystem::Load("/KestroGamesSave/", 1), "twenty-one");
    EXPECT_EQ(JsonSaveSystem::Load("/KestroGamesSave/", 12), "twelve");
    // Any name ending in the digits counts; in play only lower levels lie beside the current one.
    EXPECT_EQ(JsonSaveSystem::Load("/KestroGamesSave/", 2), "twelve");
    EXPECT_EQ(JsonSaveSystem::Load("/KestroGamesSave/", 5), std::nullopt);

    // Equal times: the first name in the listing wins.
    WriteAt(folder / "a_3.json", "a", t0);
    WriteAt(folder / "b_3.json", "b", t0);
    EXPECT_EQ(JsonSaveSystem::Load("/KestroGamesSave/", 3), "a");
}

}  // namespace
}  // namespace KestroGames
