// PhysicsCapacity: what a PhysicsWorld is sized for before its first step, so that a scene within these
// numbers steps without asking the heap for anything — Bullet's solver tables, the broad phase's pair
// table, the list of contact manifolds and the pools behind them are made this big up front (Bullet grows
// its solver tables one entry at a time otherwise, each time to a new high). The defaults hold the first
// course with its 300 coins in the air at once about three times over. A world that outgrows a number says
// so once in the log and goes on (the heap serves the rest).
#pragma once

namespace ty {

struct PhysicsCapacity {
    int objects = 1024;        // rigid bodies and stand-alone colliders
    int pairs = 4096;          // overlapping pairs in the broad phase
    int manifolds = 4096;      // pairs with contact data (fixed when the world is made)
    int contactPoints = 8192;  // points in those manifolds (at most 4 each)
    int joints = 128;
    int jointRows = 768;  // solver rows of the joints (up to 6 each)
};

}  // namespace ty
