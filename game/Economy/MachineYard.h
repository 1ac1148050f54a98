// MachineYard: the course's machine groups as a whole — it shows the groups the manager says may be seen
// (group 0 always; every group once group 0 or any other is bought) and keeps that true after a purchase.
//
// Configuration: the manager and the groups' scene components, in the manager's group order.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace KestroGames {

class MachineGroup;
class ProductionManager;

class MachineYard : public ty::Component {
  public:
    ty::Ref<ProductionManager> manager;
    std::vector<ty::Ref<MachineGroup>> groups;

    void OnEnabled() override;
    void OnDisabled() override;
    // Each group's object shown exactly when the manager lets it be seen.
    void ShowGroups();
};

}  // namespace KestroGames
