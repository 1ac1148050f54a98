// ProductionImages: a picture for every kind of machine, for the interface (the order slots) — rendered
// from each kind's machine when the first course starts. One copy lives across scene loads: the first to
// wake becomes Instance and keeps its object; a later copy removes its own object.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/Economy/ProductionTypeSettings.h"

namespace KestroGames {

class ProductionImages : public ty::Component {
  public:
    struct Picture {
        ProductionType type = ProductionType::None;
        ty::Sprite sprite;
    };

    static inline ty::Ref<ProductionImages> Instance;

    std::vector<Picture> productionTypeSettings;

    void OnWake() override;
    // The picture of the first entry of that kind; nothing when no entry is.
    const ty::Sprite* GetSprite(ProductionType productionType) const;
};

}  // namespace KestroGames
