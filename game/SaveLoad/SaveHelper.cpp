/*
 * Moves the course between the running scene and its save file. Load takes loadState_ from
 * NotStarted through Running to Finished; in between, ReadCourse opens the store for the stored
 * level and fills the wallet and the placement controller. Save goes the other way, from a
 * snapshot through text_ to the store, and refuses until loadState_ is Finished and
 * hazardsRestored_ is set.
 */
#include "game/SaveLoad/SaveHelper.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/SaveLoad/JsonSaveSystem.h"
#include "game/SaveLoad/Player.h"
#include "game/Services/Analytics/KestroAnalytics.h"

namespace KestroGames {

namespace {
// Room the text buffer keeps for one hazard ({"x":..,"y":..,"z":..} at the longest, the id and commas),
// and for hazards bought after the load, so a save does not grow it.
constexpr size_t kBytesPerHazard = 96;
constexpr size_t kSpareHazards = 256;
constexpr size_t kFixedBytes = 64;
}  // namespace

void SaveHelper::OnWake() {
    if (!player)
        player = ty::FindFirst<Player>();
    Instance = this;
    JsonSaveSystem::Init(savePathString);
}

void SaveHelper::OnFirstFrame() {
    if (loadAtStart)
        StartRoutine(Load());
}

void SaveHelper::OnEnabled() {
    Analytics::KestroAnalytics::OnPeriodicSave.Add(this, [this] { Save(); });
}

void SaveHelper::OnDisabled() {
    Analytics::KestroAnalytics::OnPeriodicSave.Remove(this);
}

void SaveHelper::OnAppPause(bool paused) {
    if (paused)
        Save();
}

void SaveHelper::OnAppQuit() {
    Save();
}

Tumbleyard::ObstaclePlacement* SaveHelper::Placement() const {
    // Looked up at every call, so a controller that becomes Instance after this helper woke is
    // still found.
    if (obstaclePlacement)
        return obstaclePlacement.Get();
    return Tumbleyard::ObstaclePlacement::Instance.Get();
}

void SaveHelper::Save() {
    if (loadState_ != LoadState::Finished) {
        ty::Log::Info("SaveHelper '{}': the course is not loaded yet; nothing is saved", GetObject().Name());
        return;
    }
    const float now = ty::Time::Now();
    // After a save at 12 s, an attempt at 16 s is dropped and one at 17 s goes through.
    if (now - saveTimer < kSaveGap)
        return;
    Tumbleyard::ObstaclePlacement* placement = Placement();
    if (!player || !placement || !hazardsRestored_) {
        ty::Log::Error("SaveHelper '{}': {}; the course is not saved", GetObject().Name(),
                       !player      ? "no Player in the scene"
                       : !placement ? "no ObstaclePlacement in the scene"
                                    : "the saved hazards could not be placed at load, and saving now would "
                                      "lose them");
        return;
    }
    const float before = saveTimer;
    saveTimer = now;
    const Tumbleyard::ObstaclePlacement::ObstacleSnapshot snapshot = placement->SaveObstacles();
    CourseSaveText::Write(text_, player->money, snapshot.first, snapshot.second);
    // A failed write is logged by the file layer; the next attempt need not wait for the gap.
    if (!store_.Write(text_))
        saveTimer = before;
}

ty::Routine SaveHelper::Load() {
    if (loadState_ != LoadState::NotStarted) {
        co_await ty::Until([this] { return loadState_ == LoadState::Finished; });
        co_return;
    }
    // Set before the first wait, so a second Load started meanwhile takes the waiting branch
    // above.
    loadState_ = LoadState::Running;
    co_await ty::EndOfFrame();
    co_await ty::EndOfFrame();
    ReadCourse();
    co_await ty::EndOfFrame();
    co_await ty::EndOfFrame();
    // Zero is not a gain, so the bonus flag changes nothing here and the wallet keeps the loaded
    // sum.
    if (player)
        player->ChangeMoney(0.0f, true);
    co_await ty::NextFrame();
    // Reached even when ReadCourse gave up, so nobody waits forever; Save then stops at its own
    // checks.
    loadState_ = LoadState::Finished;
}

void SaveHelper::ReadCourse() {
    if (!player) {
        ty::Log::Error("SaveHelper '{}': no Player in the scene; the course is neither loaded nor saved",
                       GetObject().Name());
        return;
    }
    store_.Open(savePathString, player->GetLevel());
    std::optional<CourseSave> save = store_.Read(courseBounds);
    Tumbleyard::ObstaclePlacement* placement = Placement();
    size_t hazards = 0;
    if (save) {
        // A save without a money value leaves the wallet as it was.
        if (save->money)
            player->money = *save->money;
        hazards = save->ids.size();
    }
    if (placement) {
        if (save)
            placement->LoadObstacles(save->ids, save->positions);
        // Also set when there was no save to read, so a new course can be written.
        hazardsRestored_ = true;
    } else if (hazards == 0) {
        hazardsRestored_ = true;
    } else {
        ty::Log::Error(
            "SaveHelper '{}': no ObstaclePlacement in the scene; the {} saved hazards of '{}' are not "
            "placed, and the course is not saved over them",
            GetObject().Name(), hazards, store_.File().string());
    }
    // For 10 saved hazards this reserves 64 + 96 * (10 + 256) = 25600 bytes.
    text_.reserve(kFixedBytes + kBytesPerHazard * (hazards + kSpareHazards));
}

}  // namespace KestroGames
