// LocalGamesService: a games service that keeps every leaderboard in a JSON file of the data folder.
//
// Each board is "<data folder>/leaderboards/<board id>.json":
//   {"board":"<id>","entries":[{"player":"Local player","score":12}]}
// entries sorted best first; a player's entry keeps their best score, as an online board does. Files are
// replaced atomically. A board file that cannot be read as a board is moved aside as
// "<id>.json.corrupt-<unix time>" and logged before a new board is started (a player name over 256 bytes
// makes a board unreadable too); if it cannot be moved, the report fails and the file stays untouched. A
// board file that is there but cannot be read (no permission, a folder, FIFO or device in its place — never
// waited on) is never moved or written over: the report fails with a log line and the file is tried again
// at the next one. A stored score above the largest int64 counts as that largest. Board ids are limited to
// letters, digits, '_', '-' and '.' (not first) so that an id can never reach outside the folder.
//
// A new best comes in the middle of play, so a report touches no file and no heap once its board is
// known: the board is read once (at the first report or read) and kept, the score goes into the kept
// entries, and the file is written later — when the application pauses or quits, before a scene is
// unloaded, and when the service ends (WriteReportedScores). Before each use the kept board is compared
// with the file's status (inode, size, change time): a file another program changed is read again and the
// unwritten score merged into it. A written report that cannot be stored is logged and tried again at the
// next of those moments; the stored best is reported again at every sign-in anyway.
//
// Sign-in needs Activate first. For tests (or a flaky-network rehearsal) it can be told to fail sign-ins
// or reports. Callbacks arrive in the frame after the request. ShowBoard logs the board and opens the panel
// that the options' showPanel builds (the game's is content/LeaderboardPanel: the top ten entries and a
// close button); without one the board is only logged. Depends on Files, JsonFields, Log, nlohmann/json and
// GamesService — not on the interface, which sits above the services.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/GamesService.h"
#include "engine/services/NextFrameQueue.h"

namespace ty {

class SceneObject;

struct LeaderboardEntry {
    std::string player;
    int64_t score = 0;
};

// Builds the panel that shows a board and returns its root (empty when none could be built).
using BoardPanelBuilder =
    std::function<Ref<SceneObject>(std::string_view boardId, const std::vector<LeaderboardEntry>& entries)>;

struct LocalGamesServiceOptions {
    std::filesystem::path folder;  // where the board files live; the data folder's "leaderboards" if empty
    std::string playerName = "Local player";
    bool failSignIn = false;
    bool failReports = false;
    BoardPanelBuilder showPanel;
};

class LocalGamesService final : public GamesService {
  public:
    explicit LocalGamesService(LocalGamesServiceOptions options = {});
    ~LocalGamesService() override;
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;

    void Activate() override;
    bool IsActivated() const override { return activated_; }
    void SignIn(Completion done) override;
    bool IsSignedIn() const override { return signedIn_; }
    void ReportScore(int64_t score, std::string_view boardId, Completion done) override;
    void ShowBoard(std::string_view boardId) override;
    void Update() override;
    void AppPause(bool paused) override;
    void AppQuit() override;
    void SceneUnloading() override;

    // Writes every board holding a reported score that is not in its file yet; false if one could not be
    // written (it stays kept and is tried again next time).
    bool WriteReportedScores();
    // Boards holding a reported score that is not in their file yet.
    size_t UnwrittenBoards() const;

    void SetFailSignIn(bool fail) { options_.failSignIn = fail; }
    void SetFailReports(bool fail) { options_.failReports = fail; }
    void SignOut() { signedIn_ = false; }

    // The board's entries, best first (empty when it has none or cannot be read).
    std::vector<LeaderboardEntry> ReadBoard(std::string_view boardId);
    std::filesystem::path BoardFile(std::string_view boardId) const;
    static bool IsValidBoardId(std::string_view boardId);

    int SignInRequests() const { return signInRequests_; }
    int ReportRequests() const { return reportRequests_; }
    int BoardsShown() const { return boardsShown_; }
    // The board panel is open (it closes with its button, or when its scene goes).
    bool IsBoardShowing() const;
    size_t PendingCallbacks() const { return pending_.Size(); }

  private:
    struct Pending {
        Completion done;
        bool success;
    };
    enum class BoardRead { Ok, Missing, Corrupt, Unreadable };
    // What the file looked like when the kept entries were last read from it or written to it.
    struct FileStamp {
        enum class Kind { Missing, Regular, Other } kind = Kind::Missing;
        uint64_t device = 0, inode = 0, size = 0;
        int64_t changedSeconds = 0, changedNanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Board {
        std::string id;
        std::filesystem::path file;
        std::vector<LeaderboardEntry> entries;  // the file's, with `unwritten` merged in
        FileStamp stamp;
        bool known = false;                // entries and stamp describe the file
        std::optional<int64_t> unwritten;  // the player's best reported since the file was written
    };

    static FileStamp StampOf(const std::filesystem::path& file);
    Board& BoardFor(std::string_view boardId);
    // Makes the kept entries match the file (reading it again when it changed since); Ok or Missing when
    // they do.
    BoardRead Refresh(Board& board, std::string& problem);
    void Merge(Board& board, int64_t score);
    bool WriteBoard(Board& board);

    void Deliver(Completion done, bool success);
    BoardRead LoadBoard(const std::filesystem::path& file, std::vector<LeaderboardEntry>& entries,
                        std::string& problem);
    bool KeepAside(const std::filesystem::path& file, const std::string& problem);
    std::filesystem::path Folder() const;
    void BuildPanel(std::string_view boardId, const std::vector<LeaderboardEntry>& entries);

    LocalGamesServiceOptions options_;
    Ref<SceneObject> panel_;
    NextFrameQueue<Pending> pending_;
    std::vector<Board> boards_;
    bool activated_ = false;
    bool signedIn_ = false;
    int signInRequests_ = 0;
    int reportRequests_ = 0;
    int boardsShown_ = 0;
};

}  // namespace ty
