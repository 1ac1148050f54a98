#include "engine/physics/Assembly.h"

#include "engine/physics/PhysicsWorld.h"

namespace ty {

namespace {

uint32_t NextAssemblyId() {
    static uint32_t next = 0;
    // 0 stands for "no assembly", and the top bit is the still-parts flag.
    next = (next + 1) & ~StillParts::kKeepsApart;
    if (next == 0)
        ++next;
    return next;
}

}  // namespace

Assembly::Assembly() : id_(NextAssemblyId()) {}

Assembly::Assembly(const Assembly& other) : Component(other), id_(NextAssemblyId()) {}

void Assembly::OnEnabled() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->MarkTreeDirty(GetObject());
}

void Assembly::SetMeetsOtherMachines(bool meets) {
    if (meets == meetsOtherMachines_)
        return;
    meetsOtherMachines_ = meets;
    // The colliders below take the new id when they attach again.
    if (IsActiveAndEnabled()) {
        if (PhysicsWorld* world = PhysicsWorld::Current())
            world->MarkTreeDirty(GetObject());
    }
}

void Assembly::OnDisabled() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->MarkTreeDirty(GetObject());
}

}  // namespace ty
