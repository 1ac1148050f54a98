#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "support/FaultyFileCalls.h"

namespace ty {
namespace {

namespace fs = std::filesystem;
using testing::FaultyFileCalls;
using Step = FaultyFileCalls::Step;

class AtomicTextFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("tumbleyard-atomic-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

TEST_F(AtomicTextFileTest, EachWriteKeepsThePreviousContentAsTheBackup) {
    Files::AtomicTextFile file(folder_ / "save_1.json", folder_ / "save_1.json.bak");
    ASSERT_TRUE(file.Write("first"));
    EXPECT_EQ(Names(), std::vector<std::string>{"save_1.json"}) << "no previous content, no backup";
    ASSERT_TRUE(file.Write("second"));
    ASSERT_TRUE(file.Write("third"));
    EXPECT_EQ(Files::ReadText(file.File()), "third");
    EXPECT_EQ(Files::ReadText(file.Backup()), "second");
    ASSERT_TRUE(file.Write("fourth", /*keepPrevious=*/false));
    EXPECT_EQ(Files::ReadText(file.Backup()), "second") << "asked not to, the backup is left alone";
    EXPECT_EQ(Names(), (std::vector<std::string>{"save_1.json", "save_1.json.bak"}));
}

// Every call a write makes, failing with a full disk or an I/O error: the write is refused with one error
// and the file and its backup are as they were, or (past the file's rename) the write counts and nothing
// older than the backup is lost.
TEST_F(AtomicTextFileTest, AFailureAtAnyStepLosesNothing) {
    struct Case {
        Step step;
        int nth;
        bool written;
        const char* file;
        const char* backup;
    };
    const Case cases[] = {
        {Step::Open, 1, false, "v1", "v0"},    // the temporary cannot be made
        {Step::Write, 1, false, "v1", "v0"},   // the text
        {Step::Sync, 1, false, "v1", "v0"},    // the temporary's fsync
        {Step::Link, 1, true, "v2", "v1"},     // no second name: the current file is copied instead
        {Step::Rename, 1, false, "v1", "v0"},  // the temporary over the file
        {Step::Rename, 2, true, "v2", "v0"},   // the previous content over the backup
        {Step::Sync, 2, true, "v2", "v1"},     // the folder's fsync
    };
    for (const int error : {ENOSPC, EIO}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(testing::StepName(c.step)) + " #" + std::to_string(c.nth) + ", errno " +
                         std::to_string(error));
            fs::remove_all(folder_);
            fs::create_directories(folder_);
            Files::AtomicTextFile file(folder_ / "save_1.json", folder_ / "save_1.json.bak");
            ASSERT_TRUE(file.Write("v0"));
            ASSERT_TRUE(file.Write("v1"));
            LogCapture log;
            bool written = false;
            {
                FaultyFileCalls faults(c.step, c.nth, error);
                written = file.Write("v2");
                EXPECT_EQ(faults.Failures(), 1);
            }
            EXPECT_EQ(written, c.written);
            EXPECT_EQ(Files::ReadText(file.File()), c.file);
            EXPECT_EQ(Files::ReadText(file.Backup()), c.backup);
            EXPECT_EQ(Names(), (std::vector<std::string>{"save_1.json", "save_1.json.bak"}))
                << "a temporary stayed";
            const auto errors = std::count_if(log.Entries().begin(), log.Entries().end(),
                                              [](const LogEntry& e) { return e.level == LogLevel::Error; });
            EXPECT_EQ(errors, c.written ? 0 : 1);
            if (!c.written) {
                EXPECT_TRUE(log.ContainsAt(LogLevel::Error, std::strerror(error)));
            }
            // The next write goes through.
            ASSERT_TRUE(file.Write("v3"));
            EXPECT_EQ(Files::ReadText(file.File()), "v3");
            EXPECT_EQ(Files::ReadText(file.Backup()), c.file);
        }
    }
}

TEST_F(AtomicTextFileTest, ABadFileIsKeptAsideUnderANewNameAndNeverOverAnother) {
    const fs::path save = folder_ / "save_1.json";
    std::vector<fs::path> kept;
    for (const char* text : {"first bad", "second bad", "third bad"}) {
        ASSERT_TRUE(Files::WriteTextAtomic(save, text));
        const std::optional<fs::path> aside = Files::KeepAside(save);
        ASSERT_TRUE(aside);
        EXPECT_FALSE(fs::exists(save));
        EXPECT_EQ(Files::ReadText(*aside), text);
        EXPECT_EQ(aside->filename().string().rfind("save_1.json.corrupt-", 0), 0u) << *aside;
        kept.push_back(*aside);
    }
    // Kept within a second of each other, they still keep all three contents.
    EXPECT_EQ(Files::ReadText(kept[0]), "first bad");
    EXPECT_EQ(Files::ReadText(kept[1]), "second bad");
    EXPECT_EQ(Names().size(), 3u);

    LogCapture log;
    EXPECT_FALSE(Files::KeepAside(folder_ / "missing.json"));
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "missing.json"));
}

}  // namespace
}  // namespace ty
