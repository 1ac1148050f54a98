/*
 * Runs the buying, dragging, placing, deleting, saving and loading of the hazards on the course.
 * BuyObstacle leaves a copy waiting in selectedObstacle; SetSelectedObstacle and
 * MoveSelectedObstacle start a drag by setting isDraggingObstacle, and OnFrame then moves the
 * hazard until the release deletes it, sends it back or leaves it standing. spawnedObstacles
 * includes the hazard in hand, and a hazard is taken off that list before it is destroyed. The
 * shake routine runs beside the drag and is stopped while selectedObstacle is still set, because
 * the tint is removed through it.
 */
#include "game/Course/ObstaclePlacement.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameRandom.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Course/CoursePlane.h"
#include "game/Course/CustomScrollRect.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleStore.h"
#include "game/Economy/MapDragController.h"
#include "game/SaveLoad/Player.h"

namespace KestroGames::Tumbleyard {

namespace {

using ty::Vec3;

// A saved position further out than this is not a place on the course (the course is some tens across).
constexpr float kMostCoordinate = 1000.0f;

// Guards loading against damaged saves. The finite test is needed as well as the limit, because a
// NaN compares false with everything and would pass the second test. A coordinate of exactly 1000
// is still accepted, 1000.5 is not.
bool UsablePosition(const SerializableVector3& p) {
    for (float v : {p.x, p.y, p.z}) {
        if (!std::isfinite(v) || std::abs(v) > kMostCoordinate)
            return false;
    }
    return true;
}

}  // namespace

// ---- lifecycle ----

void ObstaclePlacement::OnWake() {
    Instance = this;
}

void ObstaclePlacement::OnFirstFrame() {
    if (!mainCamera)
        mainCamera = ty::Camera::Main();
    ShowDeleteArea(false);
}

void ObstaclePlacement::OnDestroyed() {
    // If another instance has taken over Instance since this one woke, it must stay registered.
    if (Instance.Get() == this)
        Instance = nullptr;
}

// ---- the pointer ----

Vec3 ObstaclePlacement::GetMousePos() const {
    // Falls back to the main camera on each call when none is set; with no camera at all the
    // result is the origin.
    ty::Camera* camera = mainCamera ? mainCamera.Get() : ty::Camera::Main();
    Vec3 point(0.0f);
    if (camera)
        ScreenPointOnCoursePlane(*camera, ty::Input::PointerPosition(), point);
    return point;
}

bool ObstaclePlacement::InsideDeleteRect(ty::Vec2 mousePosition) const {
    // The last hazard on the course stays: there would be nothing left to knock coins out of the figure.
    if (spawnedObstacles.size() < 2 || !deleteObstacleButton)
        return false;
    // The hit test is done in the button's own space, so the button's scale and place on screen
    // are already accounted for when the rectangle is checked.
    ty::Vec2 local;
    if (!deleteObstacleButton->ScreenPointToLocal(mousePosition, local))
        return false;
    return deleteObstacleButton->LocalRect().Contains(local);
}

// ---- purchase ----

Vec3 ObstaclePlacement::FindSpawnSpot() {
    // Candidates form a random walk: the first lies within 1 of the wanted spot in y and z, and
    // each blocked one moves on from the last by a random step of at most 1. x stays 0, and z is
    // held at spawnLeastZ or more: with a least z of 2.5, a draw of 2.2 becomes 2.5.
    const Vec3 wanted = obstacleStore ? obstacleStore->GetWorldSpawnPosition() : Vec3(0.0f);
    ty::Random& random = ty::GameRandom();
    float y = wanted.y + random.Range(-1.0f, 1.0f);
    float z = std::max(wanted.z + random.Range(-1.0f, 1.0f), spawnLeastZ);
    Vec3 candidate(0.0f, y, z);
    for (int i = 0; i < kSpawnCandidates; ++i) {
        candidate = Vec3(0.0f, y, z);
        if (!ty::Physics::CheckSphere(candidate, kSpawnClearance, spawnDownOverlaplayer))
            return candidate;
        const Vec3 step = random.InsideUnitSphere();
        y += step.y;
        z = std::max(z + step.z, spawnLeastZ);
    }
    // A crowded spot still gets its hazard, above the last place tried.
    return candidate + Vec3(0.0f, kSpawnFallbackRise, 0.0f);
}

// Makes the bought copy and leaves it waiting as selectedObstacle, without starting a drag.
// OnBuyObstacle is raised even when the purchase is then refused, so only OnObstacleBought tells a
// listener that a hazard exists. Returns null when nothing was placed.
Obstacle* ObstaclePlacement::BuyObstacle(const Obstacle& obstacleTemplate) {
    OnBuyObstacle.Raise();
    // The hazard in the player's hand comes first; the sale makes nothing.
    if (isDraggingObstacle)
        return nullptr;
    const Vec3 spot = FindSpawnSpot();
    const ty::SceneObject& original = obstacleTemplate.GetObject();
    ty::SceneObject& copy = ty::Clone(original, spot, original.GetTransform().Rotation(), &GetTransform());
    auto* obstacle = copy.Get<Obstacle>();
    if (!obstacle) {
        ty::Log::Error("ObstaclePlacement: the template '{}' has no Obstacle; nothing was placed",
                       original.Name());
        ty::Destroy(copy);
        return nullptr;
    }
    selectedObstacle = obstacle;
    OnObstacleBought.Raise(obstacle);
    copy.SetActive(true);
    obstacle->SetConvex(true);
    // New hazards go to the front, so the list runs from newest to oldest; SaveObstacles and
    // LoadObstacles keep that order.
    spawnedObstacles.push_front(&copy.GetTransform());
    return obstacle;
}

// Starts a drag with a fresh copy under the pointer. It needs the pointer to be down already,
// since OnFrame ends the drag on the release.
void ObstaclePlacement::SetSelectedObstacle(const Obstacle& obstacleTemplate) {
    if (!ty::Input::PointerHeld())
        return;
    ShowDeleteArea(true);
    OnIsDragging.Raise(true);
    if (isDraggingObstacle)
        return;
    // A hazard that was bought but not yet picked up is replaced by the copy made below, so one
    // purchase does not leave two hazards. It leaves the list before it is destroyed.
    if (Obstacle* waiting = selectedObstacle.Get()) {
        ForgetObstacle(*waiting);
        ty::Destroy(waiting->GetObject());
    }
    startOffset = Vec3(0.0f);
    isDraggingObstacle = true;
    const ty::SceneObject& original = obstacleTemplate.GetObject();
    const Vec3 at = GetMousePos() + offset;
    ty::SceneObject& copy = ty::Clone(original, at, original.GetTransform().Rotation(), &GetTransform());
    auto* obstacle = copy.Get<Obstacle>();
    if (!obstacle) {
        ty::Log::Error("ObstaclePlacement: the template '{}' has no Obstacle; nothing was placed",
                       original.Name());
        ty::Destroy(copy);
        // The drag was announced before the copy was made, so a failure has to take back the flag,
        // the event and the delete area.
        isDraggingObstacle = false;
        OnIsDragging.Raise(false);
        ShowDeleteArea(false);
        return;
    }
    selectedObstacle = obstacle;
    // If the release finds the spot taken, ResetPreview brings the new hazard back to this point.
    startPosition = at;
    copy.SetActive(true);
    obstacle->SetConvex(true);
    spawnedObstacles.push_front(&copy.GetTransform());
}

// ---- moving ----

void ObstaclePlacement::MoveSelectedObstacle(Obstacle* obstacle) {
    if (!obstacle || isDraggingObstacle)
        return;
    // A press on the store's list is the player's scrolling or buying, even over a hazard.
    if (mapDragController && mapDragController->customScrollRect &&
        mapDragController->customScrollRect->IsPointerInside(ty::Input::PointerPosition()))
        return;
    startPosition = obstacle->GetPosition();
    OnMoveObstacle.Raise();
    isDraggingObstacle = true;
    selectedObstacle = obstacle;
    const Vec3 pointer = GetMousePos();
    // Keeps the gap between the hazard and the point where it was grabbed, so it does not jump to
    // the pointer. A hazard at y 5 grabbed at y 4.2 gets 0.8; with the pointer at y 6 and no
    // moveOffset, its target is y 6.8.
    startOffset = obstacle->GetPosition() - pointer;
    MovePreview(pointer);
    obstacle->GetObject().SetActive(true);
    OnIsDragging.Raise(true);
}

void ObstaclePlacement::MovePreview(Vec3 position) {
    OnIsDragging.Raise(true);
    Obstacle* obstacle = selectedObstacle.Get();
    if (!obstacle)
        return;
    obstacle->SetConvex(true);
    obstacle->errorChecking = true;
    obstacle->SetPosition(position + startOffset);
    obstacle->GetObject().SetActive(true);
}

// Moves the hazard in hand one frame towards the pointer and keeps the refund label current.
// selectedObstacle must be set: it is used unchecked here, and OnFrame tests it before the call.
void ObstaclePlacement::UpdateObstaclePosition(Vec3 position) {
    Obstacle* obstacle = selectedObstacle.Get();
    ShowDeleteArea(true);
    // The cap keeps the rounded value within an int. Only the label is rounded: a price of 75
    // refunds 37.5 and shows "+ 38".
    const int refund = int(std::lround(std::min(Refund(*obstacle), 2.0e9f)));
    // The text is rebuilt only when the amount changes, not on every frame of the drag.
    if (deleteText && refund != shownRefund_) {
        char text[32];
        const auto end = fmt::format_to_n(text, sizeof(text) - 1, "+ {}", refund).out;
        deleteText->SetText(std::string_view(text, size_t(end - text)));
        shownRefund_ = refund;
    }
    const Vec3 target = position + startOffset;
    // The step is limited by speed, so the hazard can trail the pointer: at a lerpSpeed of 20 and
    // a frame of 0.02 s it moves at most 0.4.
    obstacle->SetPosition(ty::MoveTowards(obstacle->GetPosition(), target, lerpSpeed * ty::Time::Delta()));
}

// Drives the drag. The order matters: the delete area is tested first, because the release branch
// relies on this frame's answer, and movement comes last, so a released hazard is not moved again.
// While the shop is open nothing here runs, and the drag neither moves nor ends.
void ObstaclePlacement::OnFrame() {
    if (shopOpen)
        return;
    overDeleteArea = false;
    if (isDraggingObstacle && !selectedObstacle) {
        // The hazard in hand went away without telling us (destroyed by something else): the drag is over.
        StopShake();
        StopPlacing(false);
        OnIsDragging.Raise(false);
        return;
    }
    if (!isDraggingObstacle || !selectedObstacle)
        return;
    const Vec3 pointerOnCourse = GetMousePos() + moveOffset;
    const ty::Vec2 pointer = ty::Input::PointerPosition();
    overDeleteArea = InsideDeleteRect(pointer);
    if (overDeleteArea) {
        if (deleteObstacleButton)
            deleteObstacleButton->GetTransform().SetLocalScale(Vec3(kDeleteAreaHoverScale));
        if (!isShaking)
            StartShake();
    } else {
        if (deleteObstacleButton)
            deleteObstacleButton->GetTransform().SetLocalScale(Vec3(1.0f));
        StopShake();
    }

    if (ty::Input::PointerReleased()) {
        // Has to come before the three endings below, since each of them clears selectedObstacle
        // and the tint could then no longer be removed. The delete area is asked before the error
        // flag, so a hazard released there is deleted even if its spot is taken.
        StopShake();
        if (overDeleteArea)
            StopPlacing(true);
        else if (selectedObstacle->error)
            ResetPreview();
        else {
            PlaceObstacle(pointerOnCourse);
            StopPlacing(false);
        }
        // Told once the drag is over, so a listener that asks (the store's offers) finds the hand empty.
        OnIsDragging.Raise(false);
        return;
    }
    if (!ty::Input::PointerHeld())
        return;
    // With the pointer outside the drag controller's rectangle, the controller is told to follow
    // the hazard.
    if (mapDragController && !mapDragController->InsideRect(pointer))
        mapDragController->FollowTarget(selectedObstacle->GetTransform());
    UpdateObstaclePosition(pointerOnCourse);
    if (selectedObstacle->error && !isShaking)
        StartShake();
}

// ---- ending a drag ----

void ObstaclePlacement::PlaceObstacle(Vec3 /*position*/) {
    Obstacle* obstacle = selectedObstacle.Get();
    if (!obstacle)
        return;
    OnIsDragging.Raise(false);
    obstacle->SetConvex(false);
    obstacle->GetObject().SetActive(true);
    // The hazard stays where it stands: that is the spot the placement checks looked at. The pointer's
    // target may lie further on, unchecked, when the hazard has not caught up with a fast finger.
    LowerMinY(obstacle->GetPosition().y);
    selectedObstacle = nullptr;
}

// Ends a drag on a taken spot: the hazard returns to startPosition, which is where it stood when
// picked up, or where SetSelectedObstacle created it. It stays on the course and nothing is
// refunded.
void ObstaclePlacement::ResetPreview() {
    if (Obstacle* obstacle = selectedObstacle.Get()) {
        obstacle->SetConvex(false);
        obstacle->SetPosition(startPosition);
        startOffset = Vec3(0.0f);
    }
    isDraggingObstacle = false;
    selectedObstacle = nullptr;
    ShowDeleteArea(false);
}

// Clears the drag state and, when asked, sells the hazard. It does not raise OnIsDragging; the
// callers do that afterwards, when the state is already clear.
void ObstaclePlacement::StopPlacing(bool deleteObstacle) {
    Obstacle* obstacle = selectedObstacle.Get();
    if (deleteObstacle && obstacle) {
        Player* player =
            obstacleStore && obstacleStore->player ? obstacleStore->player.Get() : Player::Instance.Get();
        // The refund is worked out from the hazard's id, so it is paid before the hazard is
        // destroyed.
        if (player)
            player->ChangeMoney(Refund(*obstacle), false);
        ForgetObstacle(*obstacle);
        ty::Destroy(obstacle->GetObject());
        ty::Log::Info("Delete Obstacle");
    }
    ShowDeleteArea(false);
    isDraggingObstacle = false;
    selectedObstacle = nullptr;
}

// Takes a hazard off the course without a refund, even in the middle of a drag.
void ObstaclePlacement::RemoveObstacle(Obstacle* obstacle) {
    if (!obstacle)
        return;
    if (selectedObstacle.Get() == obstacle) {
        StopShake();
        // Read before StopPlacing clears it. A hazard that was only waiting after its purchase was
        // not being dragged, so no end of drag is announced for it.
        const bool wasDragging = isDraggingObstacle;
        StopPlacing(false);
        if (wasDragging)
            OnIsDragging.Raise(false);
    }
    ForgetObstacle(*obstacle);
    ty::Destroy(obstacle->GetObject());
}

// ---- the shake ----

void ObstaclePlacement::StartShake() {
    if (Obstacle* obstacle = selectedObstacle.Get())
        errorCoro = StartRoutine(ErrorPlacing(&obstacle->GetTransform()));
}

// Tints the hazard and jolts it once per physics step until shakeDuration has passed: 0.3 s at a
// step of 0.02 s gives about 15 jolts. The target is held as a Ref, so the loop ends if the hazard
// is destroyed between steps.
ty::Routine ObstaclePlacement::ErrorPlacing(ty::Ref<ty::Transform> target) {
    if (isShaking)
        co_return;
    isShaking = true;
    float elapsed = 0.0f;
    if (selectedObstacle)
        selectedObstacle->ErrorPlacing(true, errorMaterial);
    ty::Random& random = ty::GameRandom();
    while (elapsed < shakeDuration && target) {
        const float r1 = random.Range(-1.0f, 1.0f);
        const float r2 = random.Range(-1.0f, 1.0f);
        // Shifts y and z by up to shakeMagnitude each and leaves local x alone. Each jolt starts
        // from the current position, so movement by the drag in between is kept.
        target->SetLocalPosition(target->LocalPosition() + Vec3(0.0f, r1, r2) * shakeMagnitude);
        elapsed += ty::Time::PhysicsStep();
        co_await ty::NextPhysicsStep();
    }
    if (!target)
        co_return;
    isShaking = false;
    if (selectedObstacle)
        selectedObstacle->ErrorPlacing(false, errorMaterial);
}

// Cuts the shake short and does the routine's closing work for it, clearing isShaking and
// restoring the materials. Calling it again after the shake has ended only restores the same
// materials once more.
void ObstaclePlacement::StopShake() {
    if (!errorCoro)
        return;
    StopRoutine(errorCoro);
    isShaking = false;
    if (selectedObstacle)
        selectedObstacle->ErrorPlacing(false, errorMaterial);
}

// ---- bookkeeping ----

void ObstaclePlacement::ShowDeleteArea(bool shown) {
    // Called on every frame of a drag, so the button is touched only when its state really
    // changes.
    if (deleteObstacleButton && deleteObstacleButton->GetObject().IsActive() != shown)
        deleteObstacleButton->GetObject().SetActive(shown);
}

// The lowest height only ever goes down here: from -4, a hazard at -6 lowers it to -6, and a later
// one at -5 changes nothing. Removing a hazard does not raise it again.
void ObstaclePlacement::LowerMinY(float y) {
    if (y >= minYposition)
        return;
    minYposition = y;
    if (mapDragController)
        mapDragController->NewMinY(y);
}

// Matches by transform address, so the hazard must still exist when this is called. A hazard that
// is not on the list is no error.
void ObstaclePlacement::ForgetObstacle(const Obstacle& obstacle) {
    const ty::Transform* transform = &obstacle.GetTransform();
    spawnedObstacles.remove_if([transform](const ty::Ref<ty::Transform>& t) { return t.Get() == transform; });
}

// Half of the store's price for the kind; without a store there is no price and the refund is 0.
float ObstaclePlacement::Refund(const Obstacle& obstacle) const {
    return obstacleStore ? 0.5f * obstacleStore->GetObstaclePrice(obstacle.id) : 0.0f;
}

// ---- saving and loading ----

ObstaclePlacement::ObstacleSnapshot ObstaclePlacement::SaveObstacles() {
    ObstacleSnapshot snapshot;
    for (const ty::Ref<ty::Transform>& t : spawnedObstacles) {
        const ty::Transform* transform = t.Get();
        const Obstacle* obstacle = transform ? transform->GetObject().Get<Obstacle>() : nullptr;
        if (!obstacle)
            continue;
        const Vec3 p = transform->Position();
        snapshot.first.push_back(obstacle->id);
        snapshot.second.push_back(SerializableVector3{p.x, p.y, p.z});
    }
    return snapshot;
}

// Adds the saved hazards to those already on the course, without clearing the list first. An entry
// that cannot be rebuilt is skipped and the rest go on.
void ObstaclePlacement::LoadObstacles(const std::vector<int>& obstacles,
                                      const std::vector<SerializableVector3>& positions) {
    if (obstacles.size() != positions.size())
        ty::Log::Error(
            "ObstaclePlacement: the saved course lists {} hazards but {} positions; only the first {} "
            "are rebuilt",
            obstacles.size(), positions.size(), std::min(obstacles.size(), positions.size()));
    if (!obstacleStore && !obstacles.empty())
        ty::Log::Error("ObstaclePlacement '{}': no store is set, so no saved hazard can be rebuilt",
                       GetObject().Name());
    const size_t count = std::min(obstacles.size(), positions.size());
    for (size_t i = 0; i < count && obstacleStore; ++i) {
        const SerializableVector3& p = positions[i];
        if (!UsablePosition(p)) {
            ty::Log::Error(
                "ObstaclePlacement: saved hazard {} (id {}) skipped: its position ({}, {}, {}) is "
                "not a place on the course",
                i, obstacles[i], p.x, p.y, p.z);
            continue;
        }
        Obstacle* kind = obstacleStore->GetObstacle(obstacles[i]);
        if (!kind)
            continue;  // the store has said which id it lacks
        const ty::SceneObject& original = kind->GetObject();
        ty::SceneObject& copy =
            ty::Clone(original, Vec3(p.x, p.y, p.z), original.GetTransform().Rotation(), &GetTransform());
        auto* obstacle = copy.Get<Obstacle>();
        if (!obstacle) {
            ty::Destroy(copy);
            continue;
        }
        obstacle->SetConvex(false);
        obstacle->errorChecking = false;
        copy.SetActive(true);
        // Each rebuilt hazard counts towards the lowest height, just as a newly placed one does.
        LowerMinY(p.y);
        // Appended, not put in front, so the saved order comes back unchanged.
        spawnedObstacles.push_back(&copy.GetTransform());
    }
    // Raised even when nothing could be rebuilt, so listeners waiting for the load are always
    // told.
    OnGameLoaded.Raise();
}

}  // namespace KestroGames::Tumbleyard
