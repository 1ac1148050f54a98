// Assembly: marks an object whose subtree is one machine — a hazard's frame, its triggers and the parts
// its own code moves. Colliders of one assembly that do not ride on a dynamic body never test against
// each other: they are placed and moved together by their owner, so those pairs could only cost the
// narrow phase and report contacts nobody wants. Everything else meets them as before: other assemblies,
// dynamic bodies (the figure, coins), and dynamic bodies inside the assembly itself.
//
// A machine that reads no contact between its still parts and another machine's still parts says so with
// SetMeetsOtherMachines(false); two such machines never test their still parts against each other (see
// StillPartsFilter.h).
//
// A collider belongs to the nearest enabled Assembly on its object or above it. A copy of an assembly
// (Clone of a template) is an assembly of its own. Adding, enabling or disabling one re-filters the
// colliders below it at the next physics step. Depends on the PhysicsWorld system.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/StillPartsFilter.h"

namespace ty {

class Assembly : public Component {
  public:
    Assembly();
    // A copy is a different machine.
    Assembly(const Assembly& other);

    // Never 0; unique among the assemblies made in this process. It carries StillParts::kKeepsApart while
    // the machine meets no other machine's still parts.
    uint32_t Id() const { return meetsOtherMachines_ ? id_ : id_ | StillParts::kKeepsApart; }

    // Whether this machine's still parts meet the still parts of other machines (true unless told). Off
    // in both machines of a pair, those parts never meet. A change re-filters at the next physics step.
    bool MeetsOtherMachines() const { return meetsOtherMachines_; }
    void SetMeetsOtherMachines(bool meets);

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    uint32_t id_;
    bool meetsOtherMachines_ = true;
};

}  // namespace ty
