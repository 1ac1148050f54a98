// The crash test for real: a process saves a course of about 200 hazards in a loop and is killed with
// SIGKILL at a random moment (seeded), 200 times over (each saver forked by the helper executable). After
// every kill the save folder must hold a save that parses and is exactly the last save the child reported or
// the one it was writing — never a torn, empty or older file — and the next child must load it.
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

// The helper: started once with its input and output on pipes; each "go" makes it fork a saver.
class SaveLoopHelper {
  public:
    explicit SaveLoopHelper(const fs::path& folder) {
        int out[2];
        int in[2];
        if (::pipe(out) != 0 || ::pipe(in) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(in[0], STDIN_FILENO);
            for (int fd : {out[0], out[1], in[0], in[1]})
                ::close(fd);
            ::execl(TUMBLEYARD_SAVE_LOOP_PATH, TUMBLEYARD_SAVE_LOOP_PATH, folder.c_str(), nullptr);
            std::_Exit(127);
        }
        ::close(out[1]);
        ::close(in[0]);
        out_ = out[0];
        in_ = in[1];
    }
    ~SaveLoopHelper() {
        if (in_ >= 0)
            ::close(in_);  // its input ends: it returns
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (out_ >= 0)
            ::close(out_);
    }

    bool Started() const { return pid_ > 0; }
    bool Go() { return ::write(in_, "go\n", 3) == 3; }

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

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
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
    int reported = 0;             // the last save a child said it finished
    int roundsWithSaves = 0;      // rounds in which the child was let finish at least one save
    int killsMidWrite = 0;        // a temporary was left behind
    int killsAfterTheRename = 0;  // the file held the save the child had not reported yet
    SaveLoopHelper child(folder);
    ASSERT_TRUE(child.Started());
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(child.Go());
        const std::optional<std::string> started = child.Line(kReadyTimeoutMs);
        ASSERT_TRUE(started && started->rfind("saver ", 0) == 0) << started.value_or("no saver");
        const pid_t saver = Number(*started, "saver");
        const std::optional<std::string> ready = child.Line(kReadyTimeoutMs);
        ASSERT_TRUE(ready && ready->rfind("ready ", 0) == 0)
            << "the child did not load: " << ready.value_or("");
        const int loaded = Number(*ready, "ready");
        EXPECT_TRUE(loaded == reported || loaded == reported + 1)
            << "loaded save " << loaded << " after save " << reported << " was reported";
        reported = loaded;

        // A random moment: after a random number of finished saves (so a slow disk still sees saves), a
        // random time into the ones that follow.
        const int savesFirst = random.Range(0, 3);
        if (savesFirst > 0)
            ++roundsWithSaves;
        for (int seen = 0; seen < savesFirst;) {
            const std::optional<std::string> line = child.Line(kReadyTimeoutMs);
            ASSERT_TRUE(line) << "the child stopped saving";
            if (line->rfind("saved ", 0) == 0) {
                reported = Number(*line, "saved");
                ++seen;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random.Range(0, 4000)));
        ::kill(saver, SIGKILL);
        // Its reports, up to the helper's word that it has ended.
        for (;;) {
            const std::optional<std::string> line = child.Line(kReadyTimeoutMs);
            ASSERT_TRUE(line) << "the helper did not say the saver ended";
            if (line->rfind("saved ", 0) == 0)
                reported = Number(*line, "saved");
            else if (line->rfind("ended ", 0) == 0)
                break;
        }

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
        "%d kills: %d saves, %d rounds with saves before the kill, %d in the middle of a write, %d between "
        "the rename and "
        "the report\n",
        kKills, reported, roundsWithSaves, killsMidWrite, killsAfterTheRename);
    EXPECT_GT(roundsWithSaves, kKills / 2) << "the seed let the children save too seldom to test much";
    for (const auto& entry : fs::directory_iterator(folder / "KestroGamesSave"))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    fs::remove_all(folder);
}

}  // namespace
}  // namespace KestroGames
