// PoseCopy: carries a posed figure's rotations over to a ragdoll copy of it. Both hierarchies are walked
// parent before children, siblings in order; the i-th object of the copy takes the i-th world rotation of
// the source. Inactive objects of the source (and what is below them) are left out of the walk.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace ty {
class Transform;
}

class PoseCopy {
  public:
    // Copies `source`'s pose onto `copy`. A copy whose object count differs from the source's is posed as
    // far as both go and a warning names both.
    void Copy(const ty::Transform& source, ty::Transform& copy);

  private:
    void Collect(const ty::Transform& t);
    void Apply(ty::Transform& t, size_t& next);

    std::vector<ty::Quat> rotations_;
};
