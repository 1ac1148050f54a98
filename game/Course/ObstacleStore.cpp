/*
 * Builds the row of offers from the hazard catalogue and answers look-ups by hazard id. The two
 * vectors run in step: offer i is made from catalogue entry i, so an index found by id in one
 * serves the other. Loading a saved hazard goes through GetObstacle, which also moves that kind's
 * offer up a level, while a price look-up changes nothing. Wallet and drag events re-run
 * SetAvailability while the component is enabled.
 */
#include "game/Course/ObstacleStore.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/Course/CoursePlane.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleSettings.h"
#include "game/Course/ObstacleUI.h"
#include "game/SaveLoad/Player.h"

namespace KestroGames::Tumbleyard {

void ObstacleStore::OnWake() {
    Instance = this;
    if (!obstacleUIPrefab) {
        if (!obstacleSettings.empty())
            ty::Log::Error("ObstacleStore '{}': no offer template is set; the store shows no offers",
                           GetObject().Name());
        return;
    }
    obstacleUIs.reserve(obstacleSettings.size());
    for (const auto& entry : obstacleSettings) {
        ty::SceneObject& copy = ty::Clone(obstacleUIPrefab->GetObject(), obstacleUIParent.Get());
        auto* offer = copy.Get<ObstacleUI>();
        // The offer gets its entry and references before it is activated and set up, so both steps
        // already find them.
        offer->obstacleSettings = entry;
        offer->obstaclePlacement = obstaclePlacement;
        offer->customScrollRect = customScrollRect;
        copy.SetActive(true);
        offer->Setup();
        obstacleUIs.emplace_back(offer);
    }
    SetAvailability();
}

void ObstacleStore::OnEnabled() {
    Player::OnPlayerMoneyChanged.Add(this, [this] { SetAvailability(); });
    // An offer cannot be bought while a hazard is in the player's hand.
    ObstaclePlacement::OnIsDragging.Add(this, [this](bool) { SetAvailability(); });
}

void ObstacleStore::OnDisabled() {
    Player::OnPlayerMoneyChanged.Remove(this);
    ObstaclePlacement::OnIsDragging.Remove(this);
}

void ObstacleStore::OnDestroyed() {
    // A later copy may have taken over Instance, and it must stay registered when this one goes.
    if (Instance.Get() == this)
        Instance = nullptr;
}

int ObstacleStore::GetObstacleWithId(int id) const {
    // Null entries and entries without a template are skipped, but they still count towards the
    // index.
    for (size_t i = 0; i < obstacleSettings.size(); ++i) {
        const auto& entry = obstacleSettings[i];
        if (entry && entry->obstaclePrefab && entry->obstaclePrefab->id == id)
            return int(i);
    }
    return -1;
}

const ObstacleSettings* ObstacleStore::Entry(int id) const {
    const int index = GetObstacleWithId(id);
    if (index < 0) {
        ty::Log::Error("Obstacle with id {} not found", id);
        return nullptr;
    }
    return obstacleSettings[size_t(index)].get();
}

// Not a plain look-up: call it once per hazard loaded. With a base price of 100 and a multiplier
// of 1.5, two calls take the level from 0 to 2, where GetPrice gives 225.
Obstacle* ObstacleStore::GetObstacle(int id) {
    const ObstacleSettings* entry = Entry(id);
    if (!entry)
        return nullptr;
    Obstacle* kind = entry->obstaclePrefab.Get();
    kind->damage = entry->damage;
    const size_t index = size_t(GetObstacleWithId(id));
    // Without an offer template the offers list is empty, and the kind is still returned.
    if (index < obstacleUIs.size()) {
        if (ObstacleUI* offer = obstacleUIs[index].Get()) {
            ++offer->level;
            offer->SetPrice();
            offer->CanBuy();
        }
    }
    return kind;
}

float ObstacleStore::GetObstaclePrice(int id) const {
    const ObstacleSettings* entry = Entry(id);
    // Level 0 makes the multiplier's power 1, so this is the rounded base price.
    return entry ? entry->GetPrice(0) : 0.0f;
}

ty::Vec3 ObstacleStore::GetWorldPositionFromUI(const ty::UiRect& rect) const {
    // Stays zero when there is no main camera, too.
    ty::Vec3 point(0.0f);
    if (ty::Camera* camera = ty::Camera::Main())
        ScreenPointOnCoursePlane(*camera, rect.LocalPointToScreen(ty::Vec2(0.0f)), point);
    return point;
}

ty::Vec3 ObstacleStore::GetWorldSpawnPosition() const {
    if (!spawnPosition) {
        ty::Log::Warning("ObstacleStore '{}': no spawn spot is set; bought hazards appear at the origin",
                         GetObject().Name());
        return ty::Vec3(0.0f);
    }
    return GetWorldPositionFromUI(*spawnPosition);
}

void ObstacleStore::SetAvailability() {
    for (const ty::Ref<ObstacleUI>& offer : obstacleUIs) {
        if (offer)
            offer->CanBuy();
    }
}

bool ObstacleStore::BuyObstacle(const Obstacle& obstacle) {
    // The configured player comes first, then the shared instance; a wallet holding exactly the
    // price is enough.
    Player* wallet = player ? player.Get() : Player::Instance.Get();
    if (!wallet || wallet->money < float(obstacle.Price))
        return false;
    wallet->ChangeMoney(-float(obstacle.Price), true);
    return true;
}

}  // namespace KestroGames::Tumbleyard
