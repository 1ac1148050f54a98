// Assembly: marks an object whose subtree is one machine — a hazard's frame, its triggers and the parts
// its own code moves. Colliders of one assembly that do not ride on a dynamic body never test against
// each other: they are placed and moved together by their owner, so those pairs could only cost the
// narrow phase and report contacts nobody wants. Everything else meets them as before: other assemblies,
// dynamic bodies (the figure, coins), and dynamic bodies inside the assembly itself.
//
// A collider belongs to the nearest enabled Assembly on its object or above it. A copy of an assembly
// (Clone of a template) is an assembly of its own. Adding, enabling or disabling one re-filters the
// colliders below it at the next physics step. Depends on the PhysicsWorld system.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace ty {

class Assembly : public Component {
  public:
    Assembly();
    // A copy is a different machine.
    Assembly(const Assembly& other);

    // Never 0; unique among the assemblies made in this process.
    uint32_t Id() const { return id_; }

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    uint32_t id_;
};

}  // namespace ty
