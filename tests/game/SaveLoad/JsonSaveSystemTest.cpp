/*
 * Checks how level numbers map to save files on disk, using the real file system under the test's
 * data folder. The tests cover the exact path that is built, saving and loading through it, a
 * write that fails half way, and a folder full of similar names. Load and Choose are asked about
 * the same files, so that the path chosen and the text returned cannot drift apart.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Files.h"
#include "game/SaveLoad/JsonSaveSystem.h"
#include "support/EngineTest.h"

namespace KestroGames {
namespace {

namespace fs = std::filesystem;

class JsonSaveSystemTest : public ty::testing::EngineTest {
  protected:
    // Puts a file in place with a chosen modification time. The stream is a temporary that closes
    // at the end of its statement, so the text is flushed before the time is set; a later flush
    // would overwrite that time.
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

    // The second text is shorter than the first, so a save that only wrote over the start of the
    // old file would leave a tail behind and fail.
    ASSERT_TRUE(JsonSaveSystem::Save("{}", "/KestroGamesSave/", 2));
    EXPECT_EQ(JsonSaveSystem::Load("/KestroGamesSave/", 2), "{}");
}

TEST_F(JsonSaveSystemTest, AFailedWriteKeepsTheOldSave) {
    ASSERT_TRUE(JsonSaveSystem::Save("old", "/KestroGamesSave/", 1));
    // The failure strikes before the rename, the step that would replace the old file, so the
    // earlier save must still be whole.
    ty::Files::testing::FailNextWriteBeforeRename();
    EXPECT_FALSE(JsonSaveSystem::Save("new", "/KestroGamesSave/", 1));
    EXPECT_EQ(JsonSaveSystem::Load("/KestroGamesSave/", 1), "old");
}

// Only the level's own file is its save: names that merely end in its digits belong to other levels (or
// to nobody), however much newer they are.
TEST_F(JsonSaveSystemTest, LoadReadsTheFileNamedForTheNumberAndNoOtherThatEndsInIt) {
    const fs::path folder = DataFolder() / "KestroGamesSave";
    // An hour back, so that even the latest offset of 60 seconds stays in the past.
    const auto t0 = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // The right file for level 1 is also the oldest. A loader that took the newest name ending in
    // "1.json" would pick "save_01.json", and one that ignored the ending would pick the
    // temporary.
    const struct {
        const char* name;
        const char* text;
        int secondsLater;
    } files[] = {
        {"save_1.json", "one", 0},
        {"save_11.json", "eleven", 5},
        {"save_21.json", "twenty-one", 10},
        {"save_12.json", "twelve", 50},
        {"old_save_1.json", "old", 55},
        {"save_01.json", "zero-one", 58},
        {"save_1.json.tmp-1", "temporary", 60},
    };
    for (const auto& f : files)
        WriteAt(folder / f.name, f.text, t0 + std::chrono::seconds(f.secondsLater));
    fs::create_directories(folder / "save_3.json");  // a folder of that name is no save

    // Level 2 has no file of its own although "save_12.json" ends in its digit, and level 3 has
    // only a folder, so both must yield nothing.
    const struct {
        int number;
        std::optional<std::string> text;
    } cases[] = {
        {1, "one"}, {11, "eleven"}, {21, "twenty-one"}, {12, "twelve"}, {2, std::nullopt}, {3, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(JsonSaveSystem::Load("/KestroGamesSave/", c.number), c.text);
        // Choose must find a path exactly when Load finds text.
        const std::optional<fs::path> chosen = JsonSaveSystem::Choose("/KestroGamesSave/", c.number);
        EXPECT_EQ(chosen.has_value(), c.text.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->filename(), JsonSaveSystem::SaveFileName(c.number));
        }
    }
}

}  // namespace
}  // namespace KestroGames
