/*
 * Exercises the file helpers against the real file system: atomic writes, bounded reads, pattern
 * listing, folder handling and the choice of data folder. Tests that touch the disk get a private
 * folder, made before the test and deleted after it. Failures are checked twice, by the returned
 * value and by the log entries a LogCapture collects, so the capture must exist before the call
 * under test. The pattern and data folder tests need no files and run from tables of cases
 * instead.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>

#include "engine/core/Log.h"

namespace ty {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test processes running at the same time out of each
        // other's folders. A process id can be reused, so a folder left by an earlier run is
        // deleted before this one is made.
        folder_ = fs::temp_directory_path() /
                  ("tumbleyard-files-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives entries in no specified order, so the names are sorted to
        // make exact comparisons possible.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

TEST_F(FilesTest, AtomicWriteReplacesTheContentAndLeavesNoTemporary) {
    fs::path file = folder_ / "save_1.json";
    // The contents shrink from about 100000 characters to a few and then to none, so bytes left
    // over from a longer version would show up in the next read.
    ASSERT_TRUE(
        Files::WriteTextAtomic(file, "{\"coins\": 10, \"long\": \"" + std::string(100000, 'x') + "\"}"));
    ASSERT_TRUE(Files::WriteTextAtomic(file, "{\"coins\": 11}"));
    EXPECT_EQ(Files::ReadText(file), "{\"coins\": 11}");
    ASSERT_TRUE(Files::WriteTextAtomic(file, ""));
    EXPECT_EQ(Files::ReadText(file), "");
    // Comparing the whole folder listing, not just the target, is what reveals a stray temporary
    // under whatever name it was given.
    EXPECT_EQ(Names(), std::vector<std::string>{"save_1.json"});
}

TEST_F(FilesTest, InterruptedWriteLeavesTheOldFileWhole) {
    fs::path file = folder_ / "save_1.json";
    ASSERT_TRUE(Files::WriteTextAtomic(file, "old content"));
    {
        LogCapture capture;
        Files::testing::FailNextWriteBeforeRename();
        EXPECT_FALSE(Files::WriteTextAtomic(file, "new content"));
        EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, file.string()));
    }
    EXPECT_EQ(Files::ReadText(file), "old content");
    // The failed write has to clean up after itself too: its temporary must be gone, not only the
    // old content kept.
    EXPECT_EQ(Names(), std::vector<std::string>{"save_1.json"});
    // The hook is spent: the next write goes through.
    EXPECT_TRUE(Files::WriteTextAtomic(file, "new content"));
    EXPECT_EQ(Files::ReadText(file), "new content");
}

TEST_F(FilesTest, WriteIntoAMissingFolderFailsWithTheReason) {
    fs::path file = folder_ / "missing" / "save.json";
    LogCapture capture;
    EXPECT_FALSE(Files::WriteTextAtomic(file, "x"));
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, file.string()));
    EXPECT_TRUE(capture.Contains("No such file or directory"));
    // The write must not create the missing parent on its own; making folders is left to
    // CreateFolder.
    EXPECT_FALSE(Files::Exists(folder_ / "missing"));
}

TEST_F(FilesTest, ReadTextReportsMissingQuietlyAndUnreadableLoudly) {
    LogCapture capture;
    EXPECT_EQ(Files::ReadText(folder_ / "none.json"), std::nullopt);
    EXPECT_TRUE(capture.Entries().empty());

    EXPECT_EQ(Files::ReadText(folder_), std::nullopt);  // a folder cannot be read as text
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, folder_.string()));

    // The length is given because the text holds a zero byte; without it the string would end
    // after "a". The last byte, 0xff, is not valid UTF-8, so the read has to return raw bytes
    // unchanged.
    std::string binary("a\0b\xff", 4);
    std::ofstream(folder_ / "raw", std::ios::binary) << binary;
    EXPECT_EQ(Files::ReadText(folder_ / "raw"), binary);
}

// Reads on another thread; if the read is still waiting after a few seconds, a writer is opened and closed
// on the FIFO so the read ends (the test fails instead of hanging for ever).
std::optional<std::string> ReadFifoBounded(const fs::path& fifo, bool& waited) {
    // The async policy forces a real thread. A deferred task would never become ready in wait_for
    // and would run inside get on this thread, where a blocked read could not be released.
    auto reading = std::async(std::launch::async, [&] { return Files::ReadText(fifo); });
    waited = reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
    if (waited) {
        // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody has it open for
        // reading, so this rescue cannot hang either. If the reader is waiting, the open lets it
        // proceed and the close gives it end of file.
        int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    // The lambda holds references to this function's parameters, and get waits for the thread to
    // finish before they go away.
    return reading.get();
}

TEST_F(FilesTest, ReadTextRefusesWhatIsNotASmallRegularFileWithoutWaiting) {
    LogCapture capture;
    const fs::path fifo = folder_ / "board.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    bool waited = false;
    EXPECT_EQ(ReadFifoBounded(fifo, waited), std::nullopt);
    EXPECT_FALSE(waited) << "the read waited on a FIFO for a writer";
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "not a regular file"));

    // A device that never ends would otherwise fill the memory.
    EXPECT_EQ(Files::ReadText("/dev/zero"), std::nullopt);
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "'/dev/zero' is not a regular file"));

    std::ofstream(folder_ / "big.json") << std::string(1000, ' ');
    // The limit is inclusive: 1000 bytes are refused at 999 and read in full at 1000.
    EXPECT_EQ(Files::ReadText(folder_ / "big.json", 999), std::nullopt);
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "holds 1000 bytes, more than the 999"));
    EXPECT_EQ(Files::ReadText(folder_ / "big.json", 1000), std::string(1000, ' '));
}

TEST(FilesPatternTest, StarMatchesAnyRunOfCharacters) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // Several rows need a star that can give up its first choice. For "*ab" against "aab", an
    // empty star matches the first "a" and then fails on the second, so it must grow by one
    // character and try again. For "save_1.json.json", the star has to take "1.json" instead of
    // stopping at the first ".json". Matching covers the whole name and is case sensitive.
    const Case cases[] = {
        {"save_*.json", "save_1.json", true},
        {"save_*.json", "save_.json", true},
        {"save_*.json", "save_12.json", true},
        {"save_*.json", "save_1.json.json", true},
        {"save_*.json", "save_1.json.bak", false},
        {"save_*.json", "autosave_1.json", false},
        {"save_*.json", "save_1.JSON", false},
        {"save_*.json", "save.json", false},
        {"*", "", true},
        {"*", "anything", true},
        {"", "", true},
        {"", "a", false},
        {"a*b*c", "abc", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "acb", false},
        {"**x", "x", true},
        {"*ab", "aab", true},
        {"exact.txt", "exact.txt", true},
        {"exact.txt", "exact.txt2", false},
    };
    for (const Case& c : cases) {
        // The name goes first and the pattern second, the reverse of the field order in Case; both
        // are C strings, so the compiler would not notice a swap.
        EXPECT_EQ(Files::MatchesPattern(c.name, c.pattern), c.matches) << c.pattern << " vs " << c.name;
    }
}

TEST_F(FilesTest, ListFilesMatchesOnlyRegularFilesAndCarriesWriteTimes) {
    // One reading of the clock serves every file, so the ages differ by exactly the minutes in the
    // table.
    auto now = fs::file_time_type::clock::now();
    // Name order and age order differ on purpose.
    const std::map<std::string, int> ageInMinutes = {{"save_1.json", 30},
                                                     {"save_2.json", 10},
                                                     {"save_10.json", 20},
                                                     {"save_1.json.bak", 5},
                                                     {"autosave_1.json", 1}};
    for (const auto& [name, minutes] : ageInMinutes) {
        ASSERT_TRUE(Files::WriteTextAtomic(folder_ / name, name));
        // The time is set after the write, since writing the file would stamp it with the current
        // time.
        fs::last_write_time(folder_ / name, now - std::chrono::minutes(minutes));
    }
    // The folder's name fits the pattern, so only a check of the entry's type can keep it out of
    // the list.
    fs::create_directory(folder_ / "save_dir.json");

    std::vector<Files::FileEntry> entries = Files::ListFiles(folder_, "save_*.json");
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.push_back(entry.name);
        EXPECT_EQ(entry.path, folder_ / entry.name);
    }
    // The names come back in plain character order, not numeric order: "." sorts before "0", so
    // save_1.json precedes save_10.json, and both precede save_2.json.
    EXPECT_EQ(names, (std::vector<std::string>{"save_1.json", "save_10.json", "save_2.json"}));

    // A later write time is the greater one, so this puts the newest first: 10, 20, then 30
    // minutes old.
    std::sort(entries.begin(), entries.end(),
              [](const Files::FileEntry& a, const Files::FileEntry& b) { return a.lastWrite > b.lastWrite; });
    names.clear();
    for (const auto& entry : entries) {
        names.push_back(entry.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"save_2.json", "save_10.json", "save_1.json"}));
}

TEST_F(FilesTest, ListFilesOfAMissingFolderIsEmpty) {
    LogCapture capture;
    EXPECT_TRUE(Files::ListFiles(folder_ / "nothing", "*").empty());
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(FilesTest, CreateFolderExistsRemove) {
    fs::path nested = folder_ / "a" / "b" / "c";
    EXPECT_TRUE(Files::CreateFolder(nested));
    EXPECT_TRUE(Files::CreateFolder(nested));  // already there
    EXPECT_TRUE(fs::is_directory(nested));

    fs::path file = folder_ / "file.txt";
    ASSERT_TRUE(Files::WriteTextAtomic(file, "x"));
    EXPECT_TRUE(Files::Exists(file));
    {
        LogCapture capture;
        // The parent here is a regular file, so no folder can be made below it.
        EXPECT_FALSE(Files::CreateFolder(file / "sub"));
        EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, (file / "sub").string()));
    }
    EXPECT_TRUE(Files::Remove(file));
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_TRUE(Files::Remove(file));  // nothing there is what was asked for

    LogCapture capture;
    EXPECT_FALSE(Files::Remove(folder_ / "a"));  // not empty
    EXPECT_TRUE(Files::Exists(nested));
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, (folder_ / "a").string()));
}

// Sets or clears environment variables for one test and puts the old values back.
class ScopedEnvironment {
  public:
    void Set(const char* name, const char* value) {
        // Only the first Set of a name records the old value. A second Set would otherwise save
        // the test's own value and restore that at the end.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The value is copied into a string because the pointer from getenv may stop being
            // valid once the variable is changed. An empty optional means the variable was not
            // set, which differs from being set to an empty text.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restoring in the destructor also covers a test that returns early from a failed assertion.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(FilesDataFolderTest, ResolvesInOrderOfPrecedence) {
    struct Case {
        const char* what;
        std::optional<std::string> commandLine;
        const char* dataDir;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // A null pointer unsets the variable, while "" sets it to an empty text; both must fall
    // through to the next source. The command line and the game's variable name the data folder
    // itself, whereas the XDG and HOME routes append "Tumbleyard".
    const Case cases[] = {
        {"command line wins", "/cli", "/env", "/xdg", "/home/u", "/cli"},
        {"then the game's variable", std::nullopt, "/env", "/xdg", "/home/u", "/env"},
        {"empty values count as unset", "", "", "/xdg", "/home/u", "/xdg/Tumbleyard"},
        {"then XDG_DATA_HOME", std::nullopt, nullptr, "/xdg", "/home/u", "/xdg/Tumbleyard"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, nullptr, "rel/xdg", "/home/u",
         "/home/u/.local/share/Tumbleyard"},
        {"then HOME", std::nullopt, nullptr, nullptr, "/home/u", "/home/u/.local/share/Tumbleyard"},
        {"last the working folder", std::nullopt, nullptr, nullptr, nullptr, "Tumbleyard"},
    };
    for (const Case& c : cases) {
        // Created anew for each row, so the real environment is back before the next row saves and
        // changes it.
        ScopedEnvironment environment;
        environment.Set("TUMBLEYARD_DATA_DIR", c.dataDir);
        environment.Set("XDG_DATA_HOME", c.xdg);
        environment.Set("HOME", c.home);
        LogCapture quiet;
        EXPECT_EQ(Files::ResolveDataFolder(c.commandLine), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace ty
