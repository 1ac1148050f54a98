// The executable itself: command-line values it must refuse, the course a headless run plays, stop
// signals in a headless run, and an autoplay run's progress, report, plot and exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RunCommand.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn below so that the
// child runs with the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

using RunResult = ty::testing::CommandResult;

// Runs the game with `arguments`; `timeout` kills a run that would not stop by itself.
RunResult RunGame(const std::string& arguments) {
    // The path is in single quotes so that spaces in it survive the shell, but `arguments` is
    // pasted as it stands, so callers quote their own paths. Standard error is merged in because
    // the tests look for messages in one output text.
    return ty::testing::RunCommand("timeout -s KILL 60 '" + std::string(TUMBLEYARD_APP_PATH) + "' " +
                                   arguments + " 2>&1");
}

fs::path FreshFolder(const std::string& name) {
    // The process id keeps test processes running side by side apart, and `name` does the same for
    // folders within one process.
    const fs::path folder =
        fs::temp_directory_path() / ("tumbleyard-app-" + std::to_string(::getpid()) + "-" + name);
    // A folder left by an earlier process that had the same id would bring its save along.
    // Removing a folder that does not exist is no error.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// 1e308 and 20000 are finite, so their cases hold only if the values are also bounded above, not
// just checked for nan and inf. The --plot case is refused because --autoplay is not given with
// it.
TEST(CommandLineTest, RunLengthsThatWouldNeverEndAndAnEmptyDataFolderAreRefused) {
    const fs::path data = FreshFolder("refused");
    const struct {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"--data-dir '" + data.string() + "' --seconds -5", "--seconds"},
        {"--data-dir '" + data.string() + "' --seconds nan", "--seconds"},
        {"--data-dir '" + data.string() + "' --seconds inf", "--seconds"},
        {"--data-dir '" + data.string() + "' --seconds 1e308", "--seconds"},
        {"--data-dir ''", "--data-dir is empty"},
        {"--data-dir '" + data.string() + "' --minutes 0", "is not a number of game minutes"},
        {"--data-dir '" + data.string() + "' --minutes -2", "is not a number of game minutes"},
        {"--data-dir '" + data.string() + "' --minutes nan", "is not a number of game minutes"},
        {"--data-dir '" + data.string() + "' --minutes inf", "is not a number of game minutes"},
        {"--data-dir '" + data.string() + "' --minutes 20000", "is not a number of game minutes"},
        {"--data-dir '" + data.string() + "' --plot '" + (data / "p.svg").string() + "'",
         "--plot draws an autoplay run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const RunResult run = RunGame("--headless --scene shell " + c.arguments);
        EXPECT_GT(run.exitCode, 0);
        // 137 is what `timeout` reports after a KILL. It is above zero too, so the check before
        // this one would take a hung run for a refusal.
        EXPECT_NE(run.exitCode, 128 + SIGKILL) << "the run had to be killed from outside";
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output.substr(0, 2000);
    }
    fs::remove_all(data);
}

// Starts the game in the background with its output in `log`; -1 if it could not start.
pid_t StartGame(const std::vector<std::string>& arguments, const fs::path& log) {
    // These strings own the text that `argv` points into, so the vector must be complete before
    // the pointers are taken and must outlive the spawn call.
    std::vector<std::string> words{TUMBLEYARD_APP_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    // The argument list has no count; the null pointer marks its end.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The actions run in the order they were added: standard output already goes to the log here,
    // so standard error follows it there. The other way round it would stay on the test's own
    // output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // The result is an error number, zero on success, and `errno` is not the place to look. The
    // program is taken by its path, with no search through PATH.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Waits up to `seconds` for the process; kills it when it has not ended by then (returns nullopt).
std::optional<int> WaitFor(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        // With WNOHANG the call returns 0 at once while the child still runs, hence the polling.
        // The status returned is the raw one, so the caller must take it apart with WIFEXITED and
        // its kin.
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    // The blocking wait has collected the killed child, so no zombie stays behind; its status says
    // nothing about the game and is dropped.
    return std::nullopt;
}

// A file that cannot be opened gives an empty string, so a missing save shows up as a failed
// search in the caller.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CommandLineTest, AHeadlessRunPlaysThePlayersOwnCourseUnlessADemoArrangementIsAskedFor) {
    const struct {
        std::string arguments;
        bool paid;
    } cases[] = {
        // A new player's course is empty: the figure tumbles, nothing knocks coins out of it.
        {"", false},
        {"--demo-course '" + std::string(TUMBLEYARD_GAME_DATA_DIR) + "/demo-course.json'", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // A folder for each case, so that the wallet and course saved by the first run cannot
        // reach the second.
        const fs::path data = FreshFolder("own-course");
        const RunResult run =
            RunGame("--headless --seconds 30 --data-dir '" + data.string() + "' " + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
        EXPECT_NE(run.output.find("launches"), std::string::npos) << run.output.substr(0, 2000);
        // The text includes the comma, so "coins paid 0.5," or "coins paid 10," does not count as
        // nothing paid. Not finding it must agree with `paid`.
        EXPECT_EQ(run.output.find("coins paid 0,") == std::string::npos, c.paid)
            << run.output.substr(0, 2000);
        // The end of the run is the end of the application: the course save holds the wallet it printed.
        const size_t at = run.output.find(", money ");
        ASSERT_NE(at, std::string::npos) << run.output.substr(0, 2000);
        // The 8 skips ", money " itself and the value runs to the next space: ", money 120 " gives
        // "120", which is then looked for in the save as "money":120.0.
        const std::string money = run.output.substr(at + 8, run.output.find(' ', at + 8) - (at + 8));
        const std::string save = ReadAll(data / "KestroGamesSave" / "save_0.json");
        EXPECT_NE(save.find("\"money\":" + money + ".0"), std::string::npos) << save << " / money " << money;
        fs::remove_all(data);
    }
}

TEST(CommandLineTest, AHeadlessRunStopsCleanlyThroughTheQuitPathOnAStopSignal) {
    const struct {
        const char* scene;
        int signal;
        const char* name;
    } cases[] = {
        {"course", SIGTERM, "SIGTERM"},
        {"shell", SIGTERM, "SIGTERM"},
        {"shell", SIGINT, "SIGINT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.name);
        const fs::path data = FreshFolder(std::string("signal-") + c.scene + "-" + c.name);
        const fs::path log = data.parent_path() / (data.filename().string() + ".log");
        // The run length is far beyond the waits below, so only the signal can end the run in
        // time.
        const pid_t pid = StartGame(
            {"--headless", "--scene", c.scene, "--seconds", "100000", "--data-dir", data.string()}, log);
        // This must stop the test: `kill` with -1 would signal every process the user may signal.
        ASSERT_GT(pid, 0);
        // The settings store exists once the engine does, and the handlers are installed before it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(data / "settings.db") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(data / "settings.db")) << ReadAll(log).substr(0, 2000);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // into the frames
        ::kill(pid, c.signal);

        const std::optional<int> status = WaitFor(pid, 60.0);
        ASSERT_TRUE(status) << "the run did not stop";
        const std::string output = ReadAll(log);
        // A process that the signal itself had ended would fail WIFEXITED; the handler has to lead
        // to an ordinary exit with code 0.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "ended by " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0) << ": "
            << output.substr(0, 2000);
        EXPECT_NE(output.find(std::string("headless run: ") + c.name + " received"), std::string::npos)
            << output.substr(0, 2000);
        // The quit checkpoint folded the write-ahead log back into the store.
        EXPECT_TRUE(!fs::exists(data / "settings.db-wal") || fs::file_size(data / "settings.db-wal") == 0);
        fs::remove_all(data);
        fs::remove(log);
    }
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// 1.2 minutes is enough for one full-minute progress line, at 1.0, and a closing line at a
// different time.
TEST(CommandLineTest, AnAutoplayRunShowsItsProgressAndWritesItsReportAndPlot) {
    const fs::path data = FreshFolder("autoplay");
    const RunResult run =
        RunGame("--headless --autoplay --minutes 1.2 --seed 3 --scene course --data-dir '" + data.string() +
                "' --report '" + (data / "r.json").string() + "' --plot '" + (data / "p.svg").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 3000);
    // Not a terminal: a plain line each game minute, then the closing line with the verdict.
    EXPECT_NE(run.output.find("autoplay: 1.0 of 1.2 game minutes"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\r'), std::string::npos);
    EXPECT_NE(run.output.find("autoplay: 1.2 game minutes in"), std::string::npos) << run.output;
    // With exceptions turned off, a missing or broken report becomes a discarded value, which the
    // is_object check then rejects.
    const nlohmann::json report = nlohmann::json::parse(ReadFile(data / "r.json"), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_TRUE(report.contains("launches")) << "the run summary's keys stay";
    // The report is const, and indexing a const object by an absent key is undefined, so the test
    // stops here if the key is missing.
    ASSERT_TRUE(report.contains("autoplay"));
    EXPECT_EQ(report["autoplay"]["seed"], 3);
    EXPECT_EQ(report["autoplay"]["courses"].size(), 1u);
    EXPECT_TRUE(report["autoplay"]["soak"]["held"].get<bool>());
    const std::string svg = ReadFile(data / "p.svg");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    for (const char* id : {"wallet", "income-per-minute", "run-score", "course-level"})
        EXPECT_NE(svg.find("id=\"" + std::string(id) + "\""), std::string::npos) << id;
    fs::remove_all(data);
}

TEST(CommandLineTest, AnAutoplayRunThatBreaksASoakRuleExitsWithItsOwnCode) {
    // The shell scene has no course, so nothing is ever saved.
    const fs::path data = FreshFolder("autoplay-broken");
    const RunResult run =
        RunGame("--headless --autoplay --minutes 0.1 --scene shell --data-dir '" + data.string() + "'");
    // The run plays its 0.1 minutes, 6 s of game time, to the end; code 3 tells a broken rule from
    // a clean run's 0, and the output names the rule.
    EXPECT_EQ(run.exitCode, 3) << run.output.substr(0, 3000);
    EXPECT_NE(run.output.find("broken: saves"), std::string::npos) << run.output;
    fs::remove_all(data);
}

}  // namespace
