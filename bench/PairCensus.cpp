/*
 * Measures what Bullet's narrow phase costs per pair of colliders and reports the dearest. While a
 * census lives, the dispatcher's near callback is replaced by one that times the default callback,
 * looks for a real touch and hands the result to Count. Count files each test in two tables, one
 * by kind of motion and one by named part, which Report sorts by cycles. The callback finds its
 * census through a file-wide pointer, so only one census may live at a time.
 */
#include "bench/PairCensus.h"

#include <btBulletDynamicsCommon.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RigidBody.h"
#include "game/Course/Obstacle.h"

namespace ty::bench {

namespace {

// What PhysicsWorld puts in a collision object's user index.
constexpr int kUserBody = 1;
constexpr int kUserCollider = 2;

// Bullet's near callback is a plain function without user data, so the living census is reached
// through this pointer.
PairCensus* listening = nullptr;

void TimedNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                       const btDispatcherInfo& info) {
    // Only the default callback sits between the two clock reads; the manifold scan and the naming
    // below are not charged to the pair.
    const uint64_t start = PairCensus::Ticks();
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    const uint64_t cycles = PairCensus::Ticks() - start;
    bool touching = false;
    // The algorithm stays null for a pair the dispatcher filtered out, which then counts as not
    // touching. Having a manifold is not enough either: Bullet keeps points that are still apart,
    // so the distance decides.
    if (pair.m_algorithm) {
        btManifoldArray manifolds;
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size() && !touching; ++m) {
            for (int p = 0; p < manifolds[m]->getNumContacts() && !touching; ++p)
                touching = manifolds[m]->getContactPoint(p).getDistance() <= ContactTracker::kTouchDistance;
        }
    }
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (listening)
        listening->Count(*a, *b, cycles, touching);
}

std::string Motion(const btCollisionObject& o) {
    // Kinematic is asked first because a Bullet body can carry the static flag as well.
    std::string motion = o.isKinematicObject() ? "kinematic" : o.isStaticObject() ? "static" : "dynamic";
    if (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
        motion += " trigger";
    return motion;
}

// Puts the smaller text first, so a pair has one key whichever way round Bullet reports it:
// "static" and "dynamic" give "dynamic - static" in both orders.
std::string Ordered(std::string a, std::string b, const char* between) {
    if (b < a)
        std::swap(a, b);
    return a + between + b;
}

}  // namespace

// The user index tells which type the user pointer holds, so it must be checked before the cast.
// Objects with another index give null, which Describe shows as "?".
const SceneObject* SceneObjectOf(const btCollisionObject& o) {
    if (o.getUserIndex() == kUserBody)
        return &static_cast<const RigidBody*>(o.getUserPointer())->GetObject();
    if (o.getUserIndex() == kUserCollider)
        return &static_cast<const Collider*>(o.getUserPointer())->GetObject();
    return nullptr;
}

uint64_t PairCensus::Ticks() {
#if defined(__x86_64__) || defined(__i386__)
    // The time-stamp counter on x86, nanoseconds elsewhere, so figures labelled cycles compare
    // only within one kind of machine.
    return __rdtsc();
#else
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
#endif
}

PairCensus::PairCensus(btCollisionDispatcher& dispatcher) : dispatcher_(dispatcher) {
    listening = this;
    dispatcher_.setNearCallback(TimedNearCallback);
}

// The dispatcher must outlive the census, since it gets its default callback back here.
PairCensus::~PairCensus() {
    dispatcher_.setNearCallback(btCollisionDispatcher::defaultNearCallback);
    listening = nullptr;
}

const std::string& PairCensus::Describe(const btCollisionObject& o) {
    // Parts come and go (coins, convex copies), so a name is made afresh for each test.
    std::string& name = names_[&o];
    const SceneObject* object = SceneObjectOf(o);
    if (!object) {
        name = "?";
        return name;
    }
    std::string kind;
    // A part of a hazard goes under the hazard's name, or its object's name if that is empty;
    // anything else goes under the root of its hierarchy.
    if (const auto* hazard = object->FindInParents<KestroGames::Tumbleyard::Obstacle>())
        kind = hazard->ObstacleName.empty() ? hazard->GetObject().Name() : hazard->ObstacleName;
    else {
        const Transform* root = &object->GetTransform();
        while (root->Parent())
            root = root->Parent();
        kind = root->GetObject().Name();
    }
    const btCollisionShape* shape = o.getCollisionShape();
    std::string shapeName = shape->getName();
    // A compound's cost grows with its children, so their number joins the name: three children
    // add "x3".
    if (shape->isCompound())
        shapeName += "x" + std::to_string(static_cast<const btCompoundShape*>(shape)->getNumChildShapes());
    name = kind + "/" + object->Name() + " (" + Layers::Name(object->Layer()) + ", " + Motion(o) + ", " +
           shapeName + ")";
    return name;
}

void PairCensus::Count(const btCollisionObject& a, const btCollisionObject& b, uint64_t cycles,
                       bool touching) {
    pairCycles_ += cycles;
    const char* state = touching ? "  [touching]" : "  [bounds only]";
    auto add = [&](std::map<std::string, Tally>& table, const std::string& key) {
        Tally& t = table[key];
        ++t.tests;
        t.touching += touching ? 1 : 0;
        t.cycles += cycles;
    };
    // The touching state is part of the key, so one pair can fill two rows, splitting real
    // contacts from tests where only the bounds met.
    add(byMotion_, Ordered(Motion(a), Motion(b), " - ") + state);
    add(byPart_, Ordered(Describe(a), Describe(b), "  x  ") + state);
}

std::string PairCensus::Report(int detailRows) const {
    auto dearest = [](const std::map<std::string, Tally>& table) {
        std::vector<std::pair<std::string, Tally>> rows(table.begin(), table.end());
        std::sort(rows.begin(), rows.end(),
                  [](const auto& x, const auto& y) { return x.second.cycles > y.second.cycles; });
        return rows;
    };
    auto line = [this](const std::pair<std::string, Tally>& row) {
        // With 1000 cycles in all, a row of 250 cycles over 10 tests shows 25.00 % and 25
        // cycles/test. The name, which has no length limit, is appended outside the fixed buffer.
        const double share = pairCycles_ ? 100.0 * double(row.second.cycles) / double(pairCycles_) : 0.0;
        char figures[96];
        std::snprintf(figures, sizeof figures, "%6.2f %%  %10llu tests  %8.0f cycles/test  ", share,
                      static_cast<unsigned long long>(row.second.tests),
                      row.second.tests ? double(row.second.cycles) / double(row.second.tests) : 0.0);
        return std::string(figures) + row.first + "\n";
    };
    char head[160];
    std::snprintf(head, sizeof head, "narrow phase: %llu cycles, %.1f %% of the frames' %llu\n",
                  static_cast<unsigned long long>(pairCycles_),
                  frameCycles_ ? 100.0 * double(pairCycles_) / double(frameCycles_) : 0.0,
                  static_cast<unsigned long long>(frameCycles_));
    std::string out = head;
    out += "-- by what moves --\n";
    for (const auto& row : dearest(byMotion_))
        out += line(row);
    out += "-- dearest pairs of parts --\n";
    int n = 0;
    for (const auto& row : dearest(byPart_)) {
        // With detailRows at 2, rows 0 and 1 are printed and the loop ends at the third; 0 prints
        // none, and a negative number never matches, so every row is printed.
        if (n++ == detailRows)
            break;
        out += line(row);
    }
    return out;
}

}  // namespace ty::bench
