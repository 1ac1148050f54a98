/*
 * Keeps leaderboards in memory and in one JSON file per board, and queues the results of sign-ins
 * and reports for Update to deliver. A report goes through BoardFor and Refresh, which bring the
 * kept entries in line with the file; Merge then places the score, and `unwritten` marks it as
 * still owed to the file. WriteReportedScores settles that on pause, quit, scene unload and
 * destruction, refreshing again first so that changes made by other programs are kept. Reports
 * need a successful SignIn, which needs Activate; reading or showing a board needs neither.
 */
#include "engine/services/LocalGamesService.h"

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace ty {

namespace {
constexpr size_t kMaxBoardIdLength = 64;
// A whole number above what a score holds would wrap to a negative one; it counts as the top score.
int64_t TopScore(uint64_t stored, const std::filesystem::path& file) {
    Log::Warning(
        "games service: leaderboard file '{}' holds the score {}, above the largest score {}; it counts as "
        "{}",
        file.string(), stored, INT64_MAX, INT64_MAX);
    return INT64_MAX;
}
// What a board file may hold.
constexpr size_t kMaxBoardBytes = size_t(1) << 20;
constexpr size_t kMaxPlayerLength = 256;
constexpr JsonFields::Range kScoreRange{-1e19, 1e19};  // whatever an int64 holds
}  // namespace

LocalGamesService::LocalGamesService(LocalGamesServiceOptions options) : options_(std::move(options)) {
    // Answers wait a frame in these lists; room for a burst of requests keeps a report off the heap.
    pending_.Reserve(16);
}

// The last chance to store reported scores; a board that cannot be written now loses them, as
// nothing keeps them after this.
LocalGamesService::~LocalGamesService() {
    WriteReportedScores();
}

void LocalGamesService::AppPause(bool paused) {
    if (paused)
        WriteReportedScores();
}

void LocalGamesService::AppQuit() {
    WriteReportedScores();
}

void LocalGamesService::SceneUnloading() {
    WriteReportedScores();
}

// The id becomes a file name, so path separators must not pass: "a/b" fails on the '/', ".." fails
// on its leading dot, while "week.1" is accepted. An empty id is refused before front() is called,
// which needs at least one character.
bool LocalGamesService::IsValidBoardId(std::string_view boardId) {
    if (boardId.empty() || boardId.size() > kMaxBoardIdLength || boardId.front() == '.')
        return false;
    return std::all_of(boardId.begin(), boardId.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

std::filesystem::path LocalGamesService::Folder() const {
    if (!options_.folder.empty())
        return options_.folder;
    return Engine::Current().DataFolder() / "leaderboards";
}

std::filesystem::path LocalGamesService::BoardFile(std::string_view boardId) const {
    return Folder() / (std::string(boardId) + ".json");
}

void LocalGamesService::Activate() {
    if (!activated_)
        Log::Debug("games service: local platform activated (boards in '{}')", Folder().string());
    activated_ = true;
}

// A request without a callback queues nothing; its outcome shows only in the service's state and
// the log.
void LocalGamesService::Deliver(Completion done, bool success) {
    if (done)
        pending_.Add({std::move(done), success});
}

void LocalGamesService::Update() {
    pending_.DeliverDue([](Pending& p) { p.done(p.success); });
}

// A refused sign-in leaves signedIn_ as it was, so a player who signed in earlier stays signed in.
void LocalGamesService::SignIn(Completion done) {
    ++signInRequests_;
    bool success = false;
    if (!activated_) {
        Log::Warning("games service: sign-in asked before Activate(); activate the platform first");
    } else if (options_.failSignIn) {
        Log::Debug("games service: sign-in refused (told to fail sign-ins)");
    } else {
        signedIn_ = true;
        success = true;
    }
    Deliver(std::move(done), success);
}

// All or nothing: one bad entry empties the list and makes the whole file Corrupt, so a later
// write cannot quietly drop the entries that did not fit. `problem` is filled only for Unreadable
// and Corrupt. Entries keep the order they have in the file; nothing is sorted here.
LocalGamesService::BoardRead LocalGamesService::LoadBoard(const std::filesystem::path& file,
                                                          std::vector<LeaderboardEntry>& entries,
                                                          std::string& problem) {
    entries.clear();
    if (!Files::Exists(file))
        return BoardRead::Missing;
    std::optional<std::string> text = Files::ReadText(file, kMaxBoardBytes);
    if (!text) {
        // No permission, or a folder in its place: nothing says the scores in it are lost, so it is not
        // damage to move aside.
        problem = "it cannot be read";
        return BoardRead::Unreadable;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // turns into Corrupt.
    nlohmann::json board = nlohmann::json::parse(*text, nullptr, false);
    if (board.is_discarded() || !board.is_object() || !board.contains("entries") ||
        !board["entries"].is_array()) {
        problem = "not a JSON object with an \"entries\" array";
        return BoardRead::Corrupt;
    }
    const std::string path = file.string();
    const auto& list = board["entries"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "entry " + std::to_string(i);
        const JsonFields::Place place{path, where};
        LeaderboardEntry entry;
        // A whole-number score above what an int64 holds counts as the top score, never wrapped.
        const bool aboveTop = list[i].is_object() && list[i].contains("score") &&
                              list[i]["score"].is_number_unsigned() &&
                              list[i]["score"].get<uint64_t>() > uint64_t(INT64_MAX);
        if (aboveTop)
            entry.score = TopScore(list[i]["score"].get<uint64_t>(), file);
        // A score written as 12.0 is a floating-point number in JSON terms and fails the integer
        // test. When aboveTop is set the score is already filled in, so ReadNumber is skipped and
        // cannot reject it.
        if (!list[i].is_object() || !list[i].contains("score") || !list[i]["score"].is_number_integer() ||
            JsonFields::ReadText(list[i], "player", entry.player, kMaxPlayerLength, place) !=
                JsonFields::Outcome::Read ||
            (!aboveTop && JsonFields::ReadNumber(list[i], "score", entry.score, kScoreRange, place) !=
                              JsonFields::Outcome::Read)) {
            problem = "an entry is not {\"player\": text, \"score\": whole number}";
            entries.clear();
            return BoardRead::Corrupt;
        }
        entries.push_back(std::move(entry));
    }
    return BoardRead::Ok;
}

// Renames the damaged file within its folder. A true result means the board's own name is free
// again; on false the caller must not write, or the damaged contents would be lost.
bool LocalGamesService::KeepAside(const std::filesystem::path& file, const std::string& problem) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::filesystem::path aside = file;
    aside += ".corrupt-" + std::to_string(now);
    // A rename can replace an existing file, so a free name is looked for first: two damaged files
    // in the same second end in ".corrupt-<time>" and ".corrupt-<time>-1".
    for (int n = 1; Files::Exists(aside); ++n) {
        aside = file;
        aside += ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log::Error(
            "games service: leaderboard file '{}' is damaged ({}) and could not be moved aside ({}); "
            "it is left as it is and the board is not written",
            file.string(), problem, ec.message());
        return false;
    }
    Log::Error("games service: leaderboard file '{}' is damaged ({}); kept as '{}', a new board starts",
               file.string(), problem, aside.string());
    return true;
}

// If the status cannot be had, the default stamp of kind Missing is returned. The change time also
// catches an edit that leaves inode and size the same.
LocalGamesService::FileStamp LocalGamesService::StampOf(const std::filesystem::path& file) {
    struct stat st {};
    FileStamp stamp;
    if (::stat(file.c_str(), &st) != 0)
        return stamp;
    stamp.kind = S_ISREG(st.st_mode) ? FileStamp::Kind::Regular : FileStamp::Kind::Other;
    stamp.device = uint64_t(st.st_dev);
    stamp.inode = uint64_t(st.st_ino);
    stamp.size = uint64_t(st.st_size);
    stamp.changedSeconds = int64_t(st.st_ctim.tv_sec);
    stamp.changedNanoseconds = int64_t(st.st_ctim.tv_nsec);
    return stamp;
}

// Finds the kept board or adds an empty one with `known` false, so its first Refresh reads the
// file. The reference points into a vector: it is good only until another board is added.
LocalGamesService::Board& LocalGamesService::BoardFor(std::string_view boardId) {
    for (Board& b : boards_) {
        if (b.id == boardId)
            return b;
    }
    Board& b = boards_.emplace_back();
    b.id = std::string(boardId);
    b.file = BoardFile(boardId);
    return b;
}

LocalGamesService::BoardRead LocalGamesService::Refresh(Board& board, std::string& problem) {
    // Taken before the file is read: if another program changes the file during the read, the next
    // stamp differs and the file is read again. A stamp taken afterwards would hide that change.
    const FileStamp now = StampOf(board.file);
    // Anything but a regular file is read again each time, so that it is judged (and logged) each time.
    if (board.known && now == board.stamp && now.kind != FileStamp::Kind::Other)
        return now.kind == FileStamp::Kind::Missing ? BoardRead::Missing : BoardRead::Ok;
    // Stays false when the read fails, so the next call tries the file again instead of trusting
    // entries that LoadBoard has cleared.
    board.known = false;
    const BoardRead read = LoadBoard(board.file, board.entries, problem);
    if (read != BoardRead::Ok && read != BoardRead::Missing)
        return read;
    board.known = true;
    board.stamp = now;
    // LoadBoard has replaced the entries with the file's, so the score that is not in the file yet
    // has to be put back.
    if (board.unwritten)
        Merge(board, *board.unwritten);
    return read;
}

// Keeps one entry for the local player and only ever raises it. With scores 50, 30 and 10, the
// last being the player's, a report of 40 turns the 10 into 40 and moves it before the 30, giving
// 50, 40, 30. The other entries are not reordered, so the result is sorted only if they were.
void LocalGamesService::Merge(Board& board, int64_t score) {
    auto& entries = board.entries;
    auto mine = std::find_if(entries.begin(), entries.end(),
                             [&](const LeaderboardEntry& e) { return e.player == options_.playerName; });
    if (mine == entries.end()) {
        entries.push_back({options_.playerName, score});
        // Adding the entry may have moved the vector's storage, so the iterator is taken anew.
        mine = entries.end() - 1;
    } else if (score <= mine->score) {
        return;
    } else {
        mine->score = score;
    }
    // Best first, and among equal scores the earlier entry first: the raised entry moves up past every
    // lower one. A rotation, so a new best moves no strings and takes no memory.
    auto to = std::find_if(entries.begin(), mine, [&](const LeaderboardEntry& e) { return e.score < score; });
    std::rotate(to, mine, mine + 1);
}

// Writes the kept entries as they are, so the caller must have refreshed them first. On failure
// the stamp and `unwritten` are unchanged and the score remains owed.
bool LocalGamesService::WriteBoard(Board& board) {
    nlohmann::ordered_json json;
    json["board"] = board.id;
    json["entries"] = nlohmann::ordered_json::array();
    for (const auto& e : board.entries)
        json["entries"].push_back({{"player", e.player}, {"score", e.score}});
    if (!Files::CreateFolder(board.file.parent_path()) ||
        !Files::WriteTextAtomic(board.file, json.dump(1, '\t') + "\n"))
        return false;
    // Without the new stamp the service's own write would look like a change by another program
    // and cause a needless read.
    board.stamp = StampOf(board.file);
    board.known = true;
    return true;
}

// One board's failure does not stop the others; each is tried, and false means at least one still
// owes its score.
bool LocalGamesService::WriteReportedScores() {
    bool allWritten = true;
    for (Board& board : boards_) {
        if (!board.unwritten)
            continue;
        std::string problem;
        BoardRead read = Refresh(board, problem);
        // Once the damaged file is out of the way the board starts over with the unwritten score
        // alone, and Missing lets it through to the write below. If the move fails, `read` stays
        // Corrupt and nothing is written.
        if (read == BoardRead::Corrupt && KeepAside(board.file, problem)) {
            board.entries.clear();
            Merge(board, *board.unwritten);
            read = BoardRead::Missing;
        }
        if (read == BoardRead::Unreadable)
            Log::Error(
                "games service: leaderboard file '{}' is there but {}; it is left as it is and the "
                "score {} is not written over it (tried again later)",
                board.file.string(), problem, *board.unwritten);
        if ((read == BoardRead::Ok || read == BoardRead::Missing) && WriteBoard(board)) {
            board.unwritten.reset();
            continue;
        }
        allWritten = false;
    }
    return allWritten;
}

size_t LocalGamesService::UnwrittenBoards() const {
    return size_t(
        std::count_if(boards_.begin(), boards_.end(), [](const Board& b) { return bool(b.unwritten); }));
}

// Success means the score is kept in memory, not that it is on disk. The refusals for sign-in,
// board id and failReports come before BoardFor, so they leave the boards untouched.
void LocalGamesService::ReportScore(int64_t score, std::string_view boardId, Completion done) {
    ++reportRequests_;
    // Moves `done` away, so it may run only once; each use returns straight after it.
    auto fail = [&] { Deliver(std::move(done), false); };
    if (!signedIn_) {
        Log::Debug("games service: score {} for '{}' refused: nobody is signed in", score, boardId);
        return fail();
    }
    if (!IsValidBoardId(boardId)) {
        Log::Error(
            "games service: board id '{}' is not usable (letters, digits, '_', '-', '.' only, at most "
            "{} characters); set a valid id in the game's service settings",
            boardId, kMaxBoardIdLength);
        return fail();
    }
    if (options_.failReports) {
        Log::Debug("games service: score {} for '{}' refused (told to fail reports)", score, boardId);
        return fail();
    }
    Board& board = BoardFor(boardId);
    std::string problem;
    const BoardRead read = Refresh(board, problem);
    if (read == BoardRead::Unreadable) {
        Log::Error(
            "games service: leaderboard file '{}' is there but {}; it is left as it is and the "
            "score {} is not written over it",
            board.file.string(), problem, score);
        return fail();
    }
    if (read == BoardRead::Corrupt) {
        if (!KeepAside(board.file, problem))
            return fail();
        // The file has just been moved away, so the new stamp normally says Missing and matches at
        // the next Refresh, which then reads nothing. A score still owed from before is merged
        // again, since clearing dropped it.
        board.entries.clear();
        board.known = true;
        board.stamp = StampOf(board.file);
        if (board.unwritten)
            Merge(board, *board.unwritten);
    }
    // Keeps the highest score owed: 40 waiting and a report of 25 leaves 40. A report below the
    // stored best still marks the board for writing, though Merge changes no entry.
    board.unwritten = std::max(board.unwritten.value_or(score), score);
    Merge(board, score);
    Deliver(std::move(done), true);
}

// Returns a copy that the caller may keep. Damaged files are not moved aside here; that is left to
// reports and writes.
std::vector<LeaderboardEntry> LocalGamesService::ReadBoard(std::string_view boardId) {
    std::vector<LeaderboardEntry> entries;
    if (!IsValidBoardId(boardId))
        return entries;
    Board& board = BoardFor(boardId);
    std::string problem;
    const BoardRead read = Refresh(board, problem);
    if (read == BoardRead::Corrupt || read == BoardRead::Unreadable) {
        Log::Warning("games service: leaderboard file '{}' is {} ({}); showing an empty board",
                     board.file.string(), read == BoardRead::Corrupt ? "damaged" : "unreadable", problem);
        return entries;
    }
    return board.entries;
}

// An unusable id or a failed read still opens the panel, with an empty list.
void LocalGamesService::ShowBoard(std::string_view boardId) {
    ++boardsShown_;
    std::vector<LeaderboardEntry> entries = ReadBoard(boardId);
    Log::Info("games service: showing leaderboard '{}' with {} entries", boardId, entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        Log::Debug("  {}. {} {}", i + 1, entries[i].player, entries[i].score);
    BuildPanel(boardId, entries);
}

void LocalGamesService::BuildPanel(std::string_view boardId, const std::vector<LeaderboardEntry>& entries) {
    if (!options_.showPanel) {
        Log::Debug("games service: no board panel was given; the board '{}' is only logged", boardId);
        return;
    }
    // Only one board panel is kept: an earlier one still there is destroyed before its reference
    // is overwritten, as nothing could close it from here later.
    if (SceneObject* old = panel_.Get())
        Destroy(*old);
    panel_ = options_.showPanel(boardId, entries);
}

// A panel already destroyed counts as closed even while the reference still finds it.
bool LocalGamesService::IsBoardShowing() const {
    return panel_ && !panel_->IsDestroyed();
}

}  // namespace ty
