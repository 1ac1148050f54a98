/*
 * Runs one store offer from display to sale. Setup fills in the picture and the price, a press of
 * the button runs BuyObstacle, and a sale that the placement controller accepts takes the money
 * and raises `level`, from which the next price is worked out. CanBuy both gates the purchase and
 * sets the button's state, so it runs again after a sale or a refusal.
 */
#include "game/Course/ObstacleUI.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleSettings.h"
#include "game/SaveLoad/Player.h"
#include "game/Services/Analytics/KestroAnalytics.h"

namespace KestroGames::Tumbleyard {

void ObstacleUI::OnEnabled() {
    if (buyButton)
        buyButton->onClick.Add(this, [this] { BuyObstacle(); });
}

void ObstacleUI::OnDisabled() {
    if (buyButton)
        buyButton->onClick.Remove(this);
}

void ObstacleUI::Setup() {
    if (!obstacleSettings) {
        ty::Log::Error("ObstacleUI '{}': no catalogue entry is set; the offer sells nothing",
                       GetObject().Name());
        return;
    }
    if (obstacleImage)
        obstacleImage->SetSprite(obstacleSettings->sprite);
    if (Obstacle* kind = obstacleSettings->obstaclePrefab.Get())
        kind->damage = obstacleSettings->damage;
    SetPrice();
}

void ObstacleUI::SetPrice() {
    currentPrice = obstacleSettings ? obstacleSettings->GetPrice(level) : 0.0f;
    if (!priceText)
        return;
    // format_to_n writes at most 47 characters here and adds no terminator, so the text's length
    // is taken from the end pointer it returns.
    char text[48];
    const auto end = fmt::format_to_n(text, sizeof(text) - 1, "{}", currentPrice).out;
    priceText->SetText(std::string_view(text, size_t(end - text)));
}

bool ObstacleUI::CanBuy() {
    const Player* player = Player::Instance.Get();
    const bool dragging = obstaclePlacement && obstaclePlacement->isDraggingObstacle;
    // The entry is tested before its price is asked for. A wallet holding exactly the price is
    // enough.
    const bool can =
        obstacleSettings && player && !dragging && obstacleSettings->GetPrice(level) <= player->money;
    if (buyButton)
        buyButton->SetInteractable(can);
    return can;
}

void ObstacleUI::BuyObstacle() {
    if (!CanBuy()) {
        if (buyButton)
            buyButton->SetInteractable(false);
        SetPrice();
        return;
    }
    // CanBuy treats a missing placement controller as one that is not dragging, so it can pass
    // without one; both needs are checked here, before any money moves.
    const Obstacle* kind = obstacleSettings->obstaclePrefab.Get();
    if (!kind || !obstaclePlacement) {
        ty::Log::Error("ObstacleUI '{}': {} is missing; nothing was sold", GetObject().Name(),
                       kind ? "the placement controller" : "the kind's template");
        return;
    }
    // The placement controller makes nothing while it drags a hazard; such a request costs nothing.
    if (!obstaclePlacement->BuyObstacle(*kind)) {
        CanBuy();
        return;
    }
    // The sale is made: reported first (at the level it was made at), then paid and counted.
    Analytics::KestroAnalytics::CustomEvent(obstacleSettings->name, float(level));
    // currentPrice still holds the price for the old level. SetPrice overwrites it below, so
    // paying has to come first.
    Player::Instance->ChangeMoney(-currentPrice, true);
    ++level;
    SetPrice();
    CanBuy();
}

}  // namespace KestroGames::Tumbleyard
