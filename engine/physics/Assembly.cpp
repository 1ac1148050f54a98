/*
 * Gives each assembly, copies included, a fresh id, and marks its object's tree dirty in the
 * current physics world when it is switched on or off; without a world, nothing is marked.
 */
#include "engine/physics/Assembly.h"

#include "engine/physics/PhysicsWorld.h"

namespace ty {

namespace {

uint32_t NextAssemblyId() {
    static uint32_t next = 0;
    if (++next == 0)
        ++next;  // 0 stands for "no assembly"
    return next;
}

}  // namespace

Assembly::Assembly() : id_(NextAssemblyId()) {}

Assembly::Assembly(const Assembly& other) : Component(other), id_(NextAssemblyId()) {}

void Assembly::OnEnabled() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->MarkTreeDirty(GetObject());
}

void Assembly::OnDisabled() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->MarkTreeDirty(GetObject());
}

}  // namespace ty
