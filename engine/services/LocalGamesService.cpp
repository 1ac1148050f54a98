#include "engine/services/LocalGamesService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace ty {

namespace {
constexpr size_t kMaxBoardIdLength = 64;
// Above every game canvas.
constexpr int kPanelSortOrder = 1000;
constexpr size_t kPanelRows = 10;
// What a board file may hold.
constexpr size_t kMaxBoardBytes = size_t(1) << 20;
constexpr size_t kMaxPlayerLength = 256;
constexpr JsonFields::Range kScoreRange{-1e19, 1e19};  // whatever an int64 holds
}  // namespace

LocalGamesService::LocalGamesService(LocalGamesServiceOptions options) : options_(std::move(options)) {}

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

void LocalGamesService::Deliver(Completion done, bool success) {
    if (done)
        pending_.push_back({std::move(done), success, Time::FrameIndex()});
}

void LocalGamesService::Update() {
    if (pending_.empty())
        return;
    // Callbacks may ask for more; those wait for a later frame.
    delivering_.swap(pending_);
    const uint64_t frame = Time::FrameIndex();
    for (Pending& p : delivering_) {
        if (p.requestFrame < frame)
            p.done(p.success);
        else
            pending_.push_back(std::move(p));
    }
    delivering_.clear();
}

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

LocalGamesService::BoardRead LocalGamesService::LoadBoard(const std::filesystem::path& file,
                                                          std::vector<LeaderboardEntry>& entries,
                                                          std::string& problem) {
    entries.clear();
    if (!Files::Exists(file))
        return BoardRead::Missing;
    std::optional<std::string> text = Files::ReadText(file, kMaxBoardBytes);
    if (!text) {
        problem = "unreadable";
        return BoardRead::Corrupt;
    }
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
        // A whole-number score that no int64 holds is refused here, never wrapped.
        if (!list[i].is_object() || !list[i].contains("score") || !list[i]["score"].is_number_integer() ||
            JsonFields::ReadText(list[i], "player", entry.player, kMaxPlayerLength, place) !=
                JsonFields::Outcome::Read ||
            JsonFields::ReadNumber(list[i], "score", entry.score, kScoreRange, place) !=
                JsonFields::Outcome::Read) {
            problem = "an entry is not {\"player\": text, \"score\": whole number}";
            entries.clear();
            return BoardRead::Corrupt;
        }
        entries.push_back(std::move(entry));
    }
    return BoardRead::Ok;
}

bool LocalGamesService::KeepAside(const std::filesystem::path& file, const std::string& problem) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::filesystem::path aside = file;
    aside += ".corrupt-" + std::to_string(now);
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

bool LocalGamesService::WriteBoard(std::string_view boardId, const std::vector<LeaderboardEntry>& entries) {
    nlohmann::ordered_json board;
    board["board"] = boardId;
    board["entries"] = nlohmann::ordered_json::array();
    for (const auto& e : entries)
        board["entries"].push_back({{"player", e.player}, {"score", e.score}});
    if (!Files::CreateFolder(Folder()))
        return false;
    return Files::WriteTextAtomic(BoardFile(boardId), board.dump(1, '\t') + "\n");
}

void LocalGamesService::ReportScore(int64_t score, std::string_view boardId, Completion done) {
    ++reportRequests_;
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
    const std::filesystem::path file = BoardFile(boardId);
    std::vector<LeaderboardEntry> entries;
    std::string problem;
    if (LoadBoard(file, entries, problem) == BoardRead::Corrupt && !KeepAside(file, problem))
        return fail();
    auto mine = std::find_if(entries.begin(), entries.end(),
                             [&](const LeaderboardEntry& e) { return e.player == options_.playerName; });
    if (mine == entries.end())
        entries.push_back({options_.playerName, score});
    else
        mine->score = std::max(mine->score, score);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    Deliver(std::move(done), WriteBoard(boardId, entries));
}

std::vector<LeaderboardEntry> LocalGamesService::ReadBoard(std::string_view boardId) {
    std::vector<LeaderboardEntry> entries;
    std::string problem;
    if (!IsValidBoardId(boardId))
        return entries;
    if (LoadBoard(BoardFile(boardId), entries, problem) == BoardRead::Corrupt) {
        Log::Warning("games service: leaderboard file '{}' is damaged ({}); showing an empty board",
                     BoardFile(boardId).string(), problem);
        entries.clear();
    }
    return entries;
}

void LocalGamesService::ShowBoard(std::string_view boardId) {
    ++boardsShown_;
    std::vector<LeaderboardEntry> entries = ReadBoard(boardId);
    Log::Info("games service: showing leaderboard '{}' with {} entries", boardId, entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        Log::Debug("  {}. {} {}", i + 1, entries[i].player, entries[i].score);
    BuildPanel(boardId, entries);
}

void LocalGamesService::BuildPanel(std::string_view boardId, const std::vector<LeaderboardEntry>& entries) {
    if (!UiSystem::Find()) {
        Log::Debug("games service: no interface system; the board '{}' is only logged", boardId);
        return;
    }
    if (SceneObject* old = panel_.Get())
        Destroy(*old);

    Canvas& canvas = Canvas::CreateScreen("Leaderboard panel", kPanelSortOrder);
    SceneObject& root = canvas.GetObject();
    panel_ = &root;
    Transform& parent = root.GetTransform();
    auto box = [](Transform& under, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                  Vec2 size) -> SceneObject& {
        SceneObject& o = SceneObject::Create(name, &under);
        o.Add<UiRect>().Configure(anchorMin, anchorMax, Vec2(0.5f), position, size);
        return o;
    };
    auto label = [&](Transform& under, const char* name, const std::string& text, Vec2 position, float size) {
        TextLabel& l =
            box(under, name, Vec2(0.5f), Vec2(0.5f), position, Vec2(860, size * 1.4f)).Add<TextLabel>();
        l.SetText(text);
        l.SetFontSize(size);
    };

    // The backdrop catches every press, so nothing behind the board reacts while it is open.
    box(parent, "Backdrop", Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f)).Add<Image>().color =
        Vec4(0.0f, 0.0f, 0.0f, 0.75f);
    SceneObject& card = box(parent, "Card", Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(920, 1300));
    card.Add<Image>().color = Vec4(0.12f, 0.14f, 0.2f, 1.0f);
    label(card.GetTransform(), "Title", "Leaderboard", Vec2(0, 560), 72.0f);
    const size_t shown = std::min(entries.size(), kPanelRows);
    for (size_t i = 0; i < shown; ++i) {
        label(card.GetTransform(), "Entry",
              std::to_string(i + 1) + ".  " + entries[i].player + "   " + std::to_string(entries[i].score),
              Vec2(0, 420 - 90 * float(i)), 48.0f);
    }
    if (entries.empty())
        label(card.GetTransform(), "Entry", "No scores yet", Vec2(0, 420), 48.0f);
    SceneObject& close =
        box(card.GetTransform(), "Close", Vec2(0.5f), Vec2(0.5f), Vec2(0, -540), Vec2(360, 120));
    close.Add<Image>().color = Vec4(0.95f, 0.62f, 0.16f, 1.0f);
    label(close.GetTransform(), "Close text", "Close", Vec2(0.0f), 48.0f);
    Ref<SceneObject> panel(&root);
    close.Add<Button>().onClick.Add([panel] {
        if (panel)
            Destroy(*panel);
    });
}

bool LocalGamesService::IsBoardShowing() const {
    return panel_ && !panel_->IsDestroyed();
}

}  // namespace ty
