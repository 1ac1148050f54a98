// The crash test for real: a child process saves a course of about 200 hazards in a loop and is killed with
// SIGKILL at a random moment (seeded), 200 times over. After every kill the save folder must hold a save
// that parses and is exactly the last save the child reported or the one it was writing — never a torn,
// empty or older file — and the next child must load it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "helpers/SaveLoopCourse.h"

namespace KestroGames {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;
// The longest a child may take to load before the test gives up on it.
constexpr int kReadyTimeoutMs = 10000;

// One child: started with its output on a pipe, read line by line.
class SaveLoopChild {
  public:
    explicit SaveLoopChild(const fs::path& folder) {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl(TUMBLEYARD_SAVE_LOOP_PATH, TUMBLEYARD_SAVE_LOOP_PATH, folder.c_str(), nullptr);
            std::_Exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~SaveLoopChild() {
        Kill();
        if (out_ >= 0)
            ::close(out_);
    }

    bool Started() const { return pid_ > 0; }

    // The next whole line, waiting at most `timeoutMs`; nothing at the end of the output or on time-out.
    std::optional<std::string> Line(int timeoutMs) {
        for (;;) {
            const size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            pollfd wait{out_, POLLIN, 0};
            if (::poll(&wait, 1, timeoutMs) <= 0)
                return std::nullopt;
            char chunk[4096];
            const ssize_t got = ::read(out_, chunk, sizeof chunk);
            if (got <= 0)
                return std::nullopt;
            buffer_.append(chunk, size_t(got));
        }
    }

    void Kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

int Number(const std::string& line, const char* word) {
    return std::atoi(line.c_str() + std::string(word).size() + 1);
}

TEST(SaveCrashTest, AKillAtAnyMomentLeavesTheLastSaveOrTheOneBeingWritten) {
    const fs::path folder = fs::temp_directory_path() / ("tumbleyard-crash-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path save = folder / "KestroGamesSave" / "save_0.json";
    ty::Random random(20261225);
    int reported = 0;  // the last save a child said it finished
    int killsAfterASave = 0;
    int killsMidWrite = 0;        // a temporary was left behind
    int killsAfterTheRename = 0;  // the file held the save the child had not reported yet  // rounds in which
                                  // the child had saved before it was killed
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        SaveLoopChild child(folder);
        ASSERT_TRUE(child.Started());
        const std::optional<std::string> ready = child.Line(kReadyTimeoutMs);
        ASSERT_TRUE(ready && ready->rfind("ready ", 0) == 0)
            << "the child did not load: " << ready.value_or("");
        const int loaded = Number(*ready, "ready");
        EXPECT_TRUE(loaded == reported || loaded == reported + 1)
            << "loaded save " << loaded << " after save " << reported << " was reported";
        reported = loaded;

        // A random moment within the next few saves (each takes a few fsyncs).
        std::this_thread::sleep_for(std::chrono::microseconds(random.Range(0, 6000)));
        child.Kill();
        const int before = reported;
        while (const std::optional<std::string> line = child.Line(0)) {
            if (line->rfind("saved ", 0) == 0)
                reported = Number(*line, "saved");
        }
        if (reported > before)
            ++killsAfterASave;

        for (const auto& entry : fs::directory_iterator(save.parent_path())) {
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) {
                ++killsMidWrite;
                break;
            }
        }
        const std::optional<std::string> text = ty::Files::ReadText(save);
        if (reported == 0 && !text)
            continue;  // killed before its first save ever
        ASSERT_TRUE(text) << "the save is gone";
        const bool last = *text == ty::testing::LoopTextOf(reported);
        const bool next = *text == ty::testing::LoopTextOf(reported + 1);
        ASSERT_TRUE(last || next) << "after save " << reported << " the file holds something else ("
                                  << text->size() << " bytes): " << text->substr(0, 80);
        if (next) {
            reported += 1;
            ++killsAfterTheRename;
        }
    }
    std::printf(
        "%d kills: %d saves, %d kills after a save, %d in the middle of a write, %d between the rename and "
        "the report\n",
        kKills, reported, killsAfterASave, killsMidWrite, killsAfterTheRename);
    EXPECT_GT(reported, kKills) << "the children hardly saved: the kills tested little";
    EXPECT_GT(killsAfterASave, kKills / 2);
    for (const auto& entry : fs::directory_iterator(folder / "KestroGamesSave"))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    fs::remove_all(folder);
}

}  // namespace
}  // namespace KestroGames
