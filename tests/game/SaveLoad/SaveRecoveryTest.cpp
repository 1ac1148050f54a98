/*
 * Checks that a course still starts from damaged save files and that a failed write costs neither
 * the save nor its backup. The tests put texts into the save folder, or make the file calls fail,
 * and then look at the wallet, the hazards, the log and the files left behind. A damaged file is
 * kept under a .corrupt- name, and the course falls back to the backup, then to whatever can be
 * used of the save, then to the scene's own setup. A good save moves the one it replaces into the
 * backup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/SaveLoad/CourseSaveStore.h"
#include "game/SaveLoad/SaveCourseFixture.h"
#include "support/FaultyFileCalls.h"

namespace KestroGames {
namespace {

namespace fs = std::filesystem;
using testing::SaveCourseFixture;

// Two hazards and 250 money; the backup below holds an older course of one hazard and 40 money.
constexpr const char* kGood =
    R"({"0":{"money":250.0},"1":{"Item1":[3,0],"Item2":[{"x":0.0,"y":-2.0,"z":1.5},{"x":0.0,"y":-4.5,"z":6.25}]}})";
constexpr const char* kOlder =
    R"({"0":{"money":40.0},"1":{"Item1":[1],"Item2":[{"x":0.0,"y":3.0,"z":4.0}]}})";
// Three ids but two positions: 4 and 1 can be paired, 2 has no place to stand.
constexpr const char* kUneven =
    R"({"0":{"money":60.0},"1":{"Item1":[4,1,2],"Item2":[{"x":0.0,"y":1.0,"z":1.0},{"x":0.0,"y":2.0,"z":2.0}]}})";
// Cut off inside a number, so it does not parse as JSON at all and nothing of it can be used, not
// even the wallet.
constexpr const char* kTorn = R"({"0":{"money":250.0},"1":{"Item1":[3,0],"Item2":[{"x":0.0,"y":-2)";

class SaveRecoveryTest : public SaveCourseFixture {
  protected:
    // Keeps the order of the list, so comparing the result checks the order of the hazards as well
    // as their ids.
    std::vector<int> LoadedIds() const {
        std::vector<int> ids;
        for (const ty::Ref<ty::Transform>& hazard : placement_->spawnedObstacles)
            ids.push_back(hazard->GetObject().Get<ty::testing::TestHazard>()->id);
        return ids;
    }
};

TEST_F(SaveRecoveryTest, ADamagedSaveIsKeptAsideAndTheCourseStartsFromTheBackupOrWhatIsLeft) {
    // One byte over the limit, so its size alone rules it out.
    const std::string big(CourseSaveStore::kMaxBytes + 1, ' ');
    struct Case {
        const char* name;
        std::string save;
        std::optional<std::string> backup;
        float money;
        std::vector<int> ids;
        std::vector<std::string> keptAside;  // the texts kept as .corrupt-<time>
        const char* logged;
    };
    // A usable backup wins over a partly usable save: kUneven beside kOlder gives 40 money and
    // hazard 1, but alone it gives its own 60 and the paired hazards 4 and 1. A damaged backup
    // beside a good save is not set aside, while with both files damaged both are kept.
    const Case cases[] = {
        {"a good save", kGood, kOlder, 250.0f, {3, 0}, {}, ""},
        {"a good save beside a damaged backup", kGood, kTorn, 250.0f, {3, 0}, {}, ""},
        {"a torn save with a backup", kTorn, kOlder, 40.0f, {1}, {kTorn}, "starts from the backup"},
        {"a torn save without a backup",
         kTorn,
         std::nullopt,
         kSceneMoney,
         {},
         {kTorn},
         "starts as the scene sets it up"},
        {"a save that is a list", "[]", kOlder, 40.0f, {1}, {"[]"}, "is damaged (it is"},
        {"uneven lists with a backup",
         kUneven,
         kOlder,
         40.0f,
         {1},
         {kUneven},
         "3 hazard ids but 2 positions"},
        {"uneven lists without a backup",
         kUneven,
         std::nullopt,
         60.0f,
         {4, 1},
         {kUneven},
         "starts from the 2 hazards"},
        {"both damaged", kTorn, "{", kSceneMoney, {}, {kTorn, "{"}, "starts as the scene sets it up"},
        {"a save too big to read", big, kOlder, 40.0f, {1}, {big}, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        fs::remove_all(SaveFolder());
        ASSERT_TRUE(ty::Files::CreateFolder(SaveFolder()));
        ASSERT_TRUE(ty::Files::WriteTextAtomic(SaveFile(1), c.save));
        if (c.backup) {
            ASSERT_TRUE(ty::Files::WriteTextAtomic(BackupFile(1), *c.backup));
        }
        log_->Clear();
        StartCourse(1);
        EXPECT_EQ(player_->money, c.money);
        EXPECT_EQ(LoadedIds(), c.ids);

        std::vector<std::string> kept;
        for (const fs::path& aside : FilesWith(".corrupt-")) {
            kept.push_back(*Read(aside));
            EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Error, aside.string())) << "the log names " << aside;
        }
        std::vector<std::string> expected = c.keptAside;
        // The order in which the files are found says nothing about the table's order, so both
        // sides are sorted before they are compared.
        std::sort(kept.begin(), kept.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(kept, expected) << "kept aside byte for byte";
        // An empty string means the case names no message to look for; it does not check that the
        // log stayed empty.
        if (*c.logged) {
            EXPECT_TRUE(log_->Contains(c.logged));
        }

        // The next save writes the course as it now stands, and keeps what it replaces.
        const std::optional<std::string> before = Read(SaveFile(1));
        RunUntil(GetEngine().GetClock().gameNow + 6.0);
        SaveHelper::Instance->Save();
        ASSERT_TRUE(Read(SaveFile(1)));
        // Empty when the damaged save was set aside and no file took its place; then there is
        // nothing for the new save to move into the backup.
        if (before) {
            EXPECT_EQ(Read(BackupFile(1)), before);
        }
        EXPECT_EQ(FilesWith(".corrupt-").size(), c.keptAside.size()) << "a kept file was touched";
    }
}

TEST_F(SaveRecoveryTest, BadHazardsAreSkippedOneByOneAndTheRestLoads) {
    ASSERT_TRUE(ty::Files::CreateFolder(SaveFolder()));
    // Counting from 0, entry 1 has a y beyond the float range, entry 2 an unknown id 99 and entry
    // 3 a y of -5000. Entries 0 and 4 remain, which are ids 1 and 4.
    ASSERT_TRUE(ty::Files::WriteTextAtomic(
        SaveFile(0),
        R"({"0":{"money":5.0},"1":{"Item1":[1,2,99,3,4],"Item2":[{"x":0,"y":1,"z":1},{"x":0,"y":1e39,"z":2},)"
        R"({"x":0,"y":2,"z":3},{"x":0,"y":-5000,"z":4},{"x":0,"y":4,"z":5}]}})"));
    StartCourse();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(LoadedIds(), (std::vector<int>{1, 4}));
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "hazard 1 (id 2): the position is not three finite"));
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "hazard 3 (id 3) stands at (0, -5000, 4), outside"));
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Error, "Obstacle with id 99 not found"));
    EXPECT_TRUE(FilesWith(".corrupt-").empty()) << "single bad entries do not make the file damaged";
}

TEST_F(SaveRecoveryTest, AFailedWriteKeepsTheSaveAndItsBackupAndTheNextSaveTriesAgain) {
    using Step = ty::testing::FaultyFileCalls::Step;
    StartCourse();
    placement_->Place(1, {0.0f, 1.0f, 2.0f});
    player_->money = 1.0f;
    RunUntil(5.0);
    SaveHelper::Instance->Save();
    player_->money = 2.0f;
    // 5.5 s after the first save, so the second goes through and moves the first into the backup:
    // the save holds 2 money, the backup 1.
    RunUntil(10.5);
    SaveHelper::Instance->Save();
    const std::optional<std::string> saved = Read(SaveFile(0));
    const std::optional<std::string> backup = Read(BackupFile(0));
    ASSERT_TRUE(saved && backup);
    // If both were equal, a backup overwritten by the save would go unnoticed below.
    ASSERT_NE(saved, backup);

    struct Fault {
        Step step;
        int nth;
    };
    const Fault faults[] = {{Step::Open, 1}, {Step::Write, 1}, {Step::Sync, 1}, {Step::Rename, 1}};
    double now = 10.5;
    for (const int error : {ENOSPC, EIO}) {
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(ty::testing::StepName(f.step)) + ", errno " + std::to_string(error));
            player_->money += 1.0f;
            // Moves on by more than five seconds each round, so the time limit cannot be the
            // reason that nothing is written.
            now += 6.0;
            RunUntil(now);
            log_->Clear();
            {
                // The faults last only for this block; the reads after it use working file calls
                // again.
                ty::testing::FaultyFileCalls failing(f.step, f.nth, error, /*repeat=*/true);
                GetEngine().Pause(true);
                GetEngine().Pause(false);
                // Shows that the save was tried and did reach the failing step. Without it,
                // unchanged files would prove nothing.
                EXPECT_GE(failing.Failures(), 1);
            }
            EXPECT_EQ(Read(SaveFile(0)), saved);
            EXPECT_EQ(Read(BackupFile(0)), backup);
            const auto errors =
                std::count_if(log_->Entries().begin(), log_->Entries().end(),
                              [](const ty::LogEntry& e) { return e.level == ty::LogLevel::Error; });
            EXPECT_EQ(errors, 1) << "one clear error";
            EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Error, SaveFile(0).string()));
            EXPECT_TRUE(SaveHelper::Instance) << "the game goes on";
        }
    }
    // The disk has room again: the next attempt, at once, writes.
    SaveHelper::Instance->Save();
    const std::optional<std::string> after = Read(SaveFile(0));
    ASSERT_TRUE(after);
    // Two errors times four steps raised the wallet by 8, from 2 to 10, so the text looked for is
    // "money":10.0.
    EXPECT_NE(after->find(fmt::format("\"money\":{}.0", int(player_->money))), std::string::npos) << *after;
    // The backup is now the save made at 10.5 s, the last one that was written, with no trace of
    // the eight failed attempts.
    EXPECT_EQ(Read(BackupFile(0)), saved);
}

}  // namespace
}  // namespace KestroGames
