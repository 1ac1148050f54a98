// ObstaclePartRelay: sits on a moving part of a hazard that has its own body (a press plate, a piston, a
// spring's top) and hands the part's contacts to the hazard's component, whose hit rule and placement
// bookkeeping then treat them as its own.
//
// Configuration: `obstacle`, the hazard's component (found in the parents when left empty).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace KestroGames::Tumbleyard {

class Obstacle;

class ObstaclePartRelay : public ty::Component {
  public:
    ty::Ref<Obstacle> obstacle;

    void OnWake() override;
    void OnContactBegin(const ty::Contact& contact) override;
    void OnContactStay(const ty::Contact& contact) override;
    void OnContactEnd(const ty::Contact& contact) override;
};

}  // namespace KestroGames::Tumbleyard
