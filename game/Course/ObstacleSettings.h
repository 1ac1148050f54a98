// ObstacleSettings: one entry of the hazard catalogue — the store's picture, the damage per hit, the
// price of the first hazard of the kind and the factor by which it grows, and the template that buying or
// loading copies. The catalogue file also carries the kind's tuning, which is put on the template when
// the catalogue is read (ObstacleCatalogue).
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/Course/ObstacleTuning.h"

namespace KestroGames::Tumbleyard {

class Obstacle;

struct ObstacleSettings {
    // The entry's own name (the kind's name); analytics events are named after it.
    std::string name;
    ty::Sprite sprite;
    float damage = 1.0f;
    float basePrice = 0.0f;
    float priceMultiplier = 1.0f;
    ty::Ref<Obstacle> obstaclePrefab;
    ObstacleTuning tuning;

    // basePrice × priceMultiplier^level in single precision, rounded to the nearest whole number with
    // exact halves going to the even neighbour (337.5 costs 338, 2.5 costs 2).
    float GetPrice(int level) const;
};

}  // namespace KestroGames::Tumbleyard
