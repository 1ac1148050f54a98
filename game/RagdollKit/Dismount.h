// Dismount: frees the bodies a figure carries (a load, a seat, a board): each becomes a free, falling body
// and leaves its carrier's hierarchy, then the Dismount removes itself, so it frees them once.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class RigidBody;
}

class Dismount : public ty::Component {
  public:
    std::vector<ty::Ref<ty::RigidBody>> otherObjects;

    void DismountObjects();
};
