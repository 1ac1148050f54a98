/*
 * Drives a leaderboard service that keeps its boards as JSON in the data folder, and checks both
 * its answers and what ends up on disk. Requests go in through the fixture's helpers, an answer
 * arrives one frame later, and the tests then read the board, the folder and the log. The usual
 * order is activate, sign in, report. An accepted report first changes a board held in memory, and
 * the write follows at a quiet moment, so several tests open a second service on the same folder
 * to see only what was written.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <thread>

#include "engine/core/Files.h"
#include "engine/services/LocalGamesService.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

namespace fs = std::filesystem;

// Holds the service under test and turns its callback interface into plain calls that return the
// answer.
class LocalGamesServiceTest : public testing::EngineTest {
  protected:
    void AddSystems(Engine& engine) override {
        // Sets the pointer again for each engine that gets built, so games_ is valid after
        // Restart() while a copy taken before it is not.
        games_ = &engine.AddSystem<ServiceHub>().Emplace<GamesService, LocalGamesService>();
    }
    // Asks, then checks that the answer comes in the next frame and not before.
    bool Await(std::function<void(GamesService::Completion)> ask) {
        // Three states are needed: no answer yet, refused and accepted. A plain bool could not
        // tell a refusal from a callback that never came.
        std::optional<bool> answer;
        ask([&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer) << "a callback ran inside the call";
        RunFrames(1);
        EXPECT_TRUE(answer) << "no callback in the next frame";
        // A missing answer has already failed the check above; it then counts as a refusal so the
        // caller can go on.
        return answer.value_or(false);
    }
    bool SignIn() {
        return Await([&](auto done) { games_->SignIn(done); });
    }
    bool Report(int64_t score, std::string_view board = "best_run") {
        return Await([&](auto done) { games_->ReportScore(score, board, done); });
    }
    LocalGamesService* games_ = nullptr;
};

TEST_F(LocalGamesServiceTest, SignInNeedsActivationAndCanBeToldToFail) {
    // Not activated yet, so the request is answered with false rather than dropped.
    EXPECT_FALSE(SignIn());
    games_->Activate();
    games_->SetFailSignIn(true);
    EXPECT_FALSE(SignIn());
    EXPECT_FALSE(games_->IsSignedIn());
    games_->SetFailSignIn(false);
    EXPECT_TRUE(SignIn());
    EXPECT_TRUE(games_->IsSignedIn());
    // Refused requests count too: one before activation, one told to fail, one that succeeded.
    EXPECT_EQ(games_->SignInRequests(), 3);
}

TEST_F(LocalGamesServiceTest, ReportsKeepEachPlayersBestInTheBoardFile) {
    games_->Activate();
    EXPECT_FALSE(Report(5)) << "nobody signed in yet";
    EXPECT_FALSE(fs::exists(games_->BoardFile("best_run")));
    ASSERT_TRUE(SignIn());
    EXPECT_TRUE(Report(12));
    // A lower score is still accepted. It just doesn't replace the 12, and it adds no second entry
    // for the same player.
    EXPECT_TRUE(Report(7));
    auto board = games_->ReadBoard("best_run");
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].player, "Local player");
    EXPECT_EQ(board[0].score, 12);
    EXPECT_EQ(games_->BoardFile("best_run"), DataFolder() / "leaderboards" / "best_run.json");

    // Another engine on the same folder sees the same board.
    Restart();
    // Nothing paused the game before the restart, so the 12 can only be here if the ending engine
    // wrote its board.
    EXPECT_EQ(games_->ReadBoard("best_run").at(0).score, 12);
}

TEST_F(LocalGamesServiceTest, FailingReportsLeaveTheBoardAlone) {
    games_->Activate();
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(Report(3));
    games_->SetFailReports(true);
    // 40 would beat the 3 had it been taken, so an unchanged board shows that the failure came
    // before the merge.
    EXPECT_FALSE(Report(40));
    EXPECT_EQ(games_->ReadBoard("best_run").at(0).score, 3);
}

TEST_F(LocalGamesServiceTest, BoardIdsCannotReachOutsideTheFolder) {
    games_->Activate();
    ASSERT_TRUE(SignIn());
    // Each id breaks the naming rule in its own way, among them a parent folder, a separator, a
    // leading dot and a space.
    for (const char* id : {"", "../escape", "a/b", ".hidden", "x y"}) {
        EXPECT_FALSE(Report(1, id)) << id;
        EXPECT_FALSE(LocalGamesService::IsValidBoardId(id)) << id;
    }
    // Boards live in the "leaderboards" folder, so "../escape" would have landed here, one level
    // up.
    EXPECT_FALSE(fs::exists(DataFolder() / "escape.json"));
    EXPECT_TRUE(log_->ContainsAt(LogLevel::Error, "board id '../escape' is not usable"));
    // Dots, dashes, underscores and digits are fine inside an id; ".hidden" above is refused for
    // where its dot stands.
    EXPECT_TRUE(LocalGamesService::IsValidBoardId("tumbleyard.best-run_1"));
}

TEST_F(LocalGamesServiceTest, ADamagedBoardIsKeptAsideNotOverwritten) {
    games_->Activate();
    ASSERT_TRUE(SignIn());
    const fs::path file = games_->BoardFile("best_run");
    fs::create_directories(file.parent_path());
    // The brackets balance, so only the depth is wrong. A reader that recurses once per level
    // could run out of stack on 100000 of them.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // In order: cut off text, a player of the wrong type, deep nesting as an entry, deep nesting
    // as a name, and a name of 5000 characters.
    const std::string damagedBoards[] = {
        "{\"entries\": [",
        "{\"entries\": [{\"player\": 3, \"score\": 1}]}",
        "{\"entries\": [" + deep + "]}",
        "{\"entries\": [{\"player\": " + deep + ", \"score\": 1}]}",
        "{\"entries\": [{\"player\": \"" + std::string(5000, 'p') + "\", \"score\": 1}]}",
    };
    for (const std::string& damaged : damagedBoards) {
        // The deep rows are over 200000 characters long, so the trace shows just their start.
        SCOPED_TRACE(damaged.substr(0, 80));
        log_->Clear();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the board is read.
        std::ofstream(file) << damaged;
        EXPECT_TRUE(games_->ReadBoard("best_run").empty());
        EXPECT_TRUE(Report(9));
        EXPECT_EQ(games_->ReadBoard("best_run").at(0).score, 9);
        EXPECT_TRUE(log_->ContainsAt(LogLevel::Error, "is damaged"));
        bool keptAside = false;
        for (const auto& e : fs::directory_iterator(file.parent_path())) {
            // Copies set aside by earlier rows are still in the folder, so the name alone proves
            // nothing; the content must match this row's text.
            if (e.path().filename().string().starts_with("best_run.json.corrupt-") &&
                Files::ReadText(e.path()) == damaged)
                keptAside = true;
        }
        EXPECT_TRUE(keptAside);
        // Log lines must stay short even when the damaged text is huge, so a message can't quote
        // the whole of it.
        for (const LogEntry& e : log_->Entries())
            EXPECT_LT(e.text.size(), 600u);
    }
}

// A board that is there but cannot be read may still hold every score: it is neither moved nor replaced.
TEST_F(LocalGamesServiceTest, AnUnreadableBoardIsLeftAloneAndNotWrittenOver) {
    games_->Activate();
    ASSERT_TRUE(SignIn());
    const fs::path file = games_->BoardFile("best_run");
    struct Case {
        const char* what;
        std::function<bool()> make;  // false when this way cannot make the file unreadable here
    };
    const Case cases[] = {
        {"a folder in its place",
         [&] {
             // The inner folder makes this one non-empty, so a plain remove or a rename over it
             // would not succeed either.
             fs::create_directories(file / "inside");
             return true;
         }},
        {"no read permission",
         [&] {
             std::ofstream(file) << R"({"board":"best_run","entries":[{"player":"Ann","score":80}]})";
             fs::permissions(file, fs::perms::none);
             // Root reads it anyway; the folder case above covers root.
             return ::access(file.c_str(), R_OK) != 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the last row left, so the count of files below starts from an empty folder.
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        if (!c.make()) {
            std::cout << "[ skipped row ] " << c.what << ": this user reads files without permission\n";
            continue;
        }
        // Taken after the row has made its obstacle, as this is the state the reports must leave
        // behind.
        const fs::file_status before = fs::status(file);
        log_->Clear();
        EXPECT_FALSE(Report(9));
        // The second report guards against the first failed read being remembered as an empty
        // board, which could then be written out.
        EXPECT_FALSE(Report(10)) << "a later report wrote over it";
        EXPECT_EQ(fs::status(file).type(), before.type());
        EXPECT_EQ(fs::status(file).permissions(), before.permissions());
        size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(file.parent_path()))
            ++files;
        // The one entry is the obstacle itself. The iterator does not descend, so the folder row's
        // "inside" is not counted.
        EXPECT_EQ(files, 1u) << "something was moved aside or written next to it";
        EXPECT_TRUE(log_->ContainsAt(LogLevel::Error, "is not written over it"));
        // Unreadable and damaged are separate outcomes: damage moves the file aside, which must
        // not happen here.
        EXPECT_FALSE(log_->Contains("is damaged"));
        EXPECT_TRUE(games_->ReadBoard("best_run").empty());
        // Gives the permissions back so that later cleanup can get at the entry.
        fs::permissions(file, fs::perms::owner_all);
    }
}

// Scores beyond int64 are whole numbers to the file's reader too; they must not wrap to negative ones.
TEST_F(LocalGamesServiceTest, AScoreAboveTheLargestCountsAsTheLargest) {
    games_->Activate();
    ASSERT_TRUE(SignIn());
    const fs::path file = games_->BoardFile("best_run");
    fs::create_directories(file.parent_path());
    // The score is 2^64 - 1, which would turn into -1 if its bits were taken as a signed 64-bit
    // number.
    std::ofstream(file)
        << R"({"board":"best_run","entries":[{"player":"Ann","score":18446744073709551615}]})";
    auto board = games_->ReadBoard("best_run");
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].score, std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(log_->ContainsAt(LogLevel::Warning, "above the largest score"));
    // Adding another player must keep the capped score and its first place, as entries run from
    // highest to lowest.
    EXPECT_TRUE(Report(5));
    board = games_->ReadBoard("best_run");
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].player, "Ann");
    EXPECT_EQ(board[0].score, std::numeric_limits<int64_t>::max());
}

TEST_F(LocalGamesServiceTest, AFifoInPlaceOfTheBoardDoesNotHoldTheGame) {
    games_->Activate();
    ASSERT_TRUE(SignIn());
    const fs::path file = games_->BoardFile("best_run");
    fs::create_directories(file.parent_path());
    // Opening a FIFO for reading normally blocks until some process opens it for writing, and here
    // nobody does.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Should the read wait for a writer, one comes after a few seconds, so the test fails instead of hanging.
    std::atomic<bool> done{false}, rescued{false};
    std::thread rescuer([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) {
            rescued = true;
            // Opening the write end lets a blocked reader go on, and closing it gives that reader
            // end of file. With O_NONBLOCK the open fails when there is no reader, so the rescuer
            // can't get stuck itself.
            const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
    });
    EXPECT_TRUE(games_->ReadBoard("best_run").empty());
    done = true;
    // Joined before the flag is checked, so the rescuer has finished with the locals it refers to.
    rescuer.join();
    EXPECT_FALSE(rescued) << "reading the board waited on the FIFO";
    EXPECT_TRUE(log_->ContainsAt(LogLevel::Error, "is not a regular file"));
}

// A new best comes in the middle of play: the report goes into the kept board and the file is written at
// the next moment where file work costs no frame.
TEST_F(LocalGamesServiceTest, ReportsReachTheFileAtPauseQuitSceneLoadOrTheEnd) {
    struct Case {
        const char* moment;
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"the game pauses", [this] { GetEngine().Pause(true); }},
        {"the game quits", [this] { GetEngine().Quit(); }},
        {"a scene is unloaded", [this] { LoadScene([] {}, "next"); }},
        {"the engine ends", [this] { Restart(); }},
    };
    const fs::path folder = DataFolder() / "leaderboards";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // The previous engine ends before the folder is removed; the other way round, a write at
        // its end could put a board back.
        Restart();
        fs::remove_all(folder);
        games_->Activate();
        ASSERT_TRUE(SignIn());
        EXPECT_TRUE(Report(12));
        EXPECT_TRUE(Report(15));
        RunFrames(3);
        EXPECT_FALSE(fs::exists(folder / "best_run.json")) << "the report was written in the frame";
        EXPECT_EQ(games_->ReadBoard("best_run").at(0).score, 15) << "the board shows it before the file";
        // Two reports to the same board make one unwritten board, not two.
        EXPECT_EQ(games_->UnwrittenBoards(), 1u);
        c.reach();
        // A separate service has no board in memory, so what it returns must come from the file.
        LocalGamesService reader({folder});
        const auto board = reader.ReadBoard("best_run");
        ASSERT_EQ(board.size(), 1u);
        EXPECT_EQ(board[0].score, 15);
        // After the restart row games_ is the new engine's service, which has had no reports.
        EXPECT_EQ(games_->UnwrittenBoards(), 0u);
    }
}

// Another program (or another copy of the game) changes the file between the report and the write: its
// entries are kept and the player's best merged into them, never written over.
TEST_F(LocalGamesServiceTest, AFileChangedBeforeTheWriteIsReadAgainAndMerged) {
    games_->Activate();
    ASSERT_TRUE(SignIn());
    const fs::path file = games_->BoardFile("best_run");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << R"({"board":"best_run","entries":[{"player":"Ann","score":8}]})";
    EXPECT_TRUE(Report(12));
    ASSERT_EQ(games_->ReadBoard("best_run").size(), 2u);
    // Replaces the file behind the service's back: Bo is new, Ann went from 8 to 9, and the player
    // already has 20, above both reports.
    std::ofstream(file) << R"({"board":"best_run","entries":[{"player":"Bo","score":30},)"
                           R"({"player":"Local player","score":20},{"player":"Ann","score":9}]})";
    EXPECT_TRUE(Report(14));  // below what the file now holds for the player
    GetEngine().Pause(true);
    LocalGamesService reader({file.parent_path()});
    const auto board = reader.ReadBoard("best_run");
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[0].player, "Bo");
    EXPECT_EQ(board[1].player, "Local player");
    // 20 beats the reported 12 and 14, so the merge takes the higher score, not the latest one.
    EXPECT_EQ(board[1].score, 20);
    EXPECT_EQ(board[2].player, "Ann");
    // 9 rather than 8 shows that the write started from the file as it is now, not from the board
    // read earlier.
    EXPECT_EQ(board[2].score, 9);
}

TEST_F(LocalGamesServiceTest, CallbacksAskingForMoreWaitForTheNextFrame) {
    games_->Activate();
    int answers = 0;
    games_->SignIn([&](bool) {
        ++answers;
        // Asked from inside a callback, this must join the next frame's answers and not the round
        // being delivered.
        games_->ReportScore(4, "best_run", [&](bool ok) {
            EXPECT_TRUE(ok);
            ++answers;
        });
    });
    RunFrames(1);
    EXPECT_EQ(answers, 1);
    RunFrames(1);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(games_->PendingCallbacks(), 0u);
}

}  // namespace
}  // namespace ty
