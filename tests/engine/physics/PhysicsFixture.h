// PhysicsFixture: an engine with a PhysicsWorld, plus builders for the small scenes physics tests use.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineTest.h"

namespace ty::testing {

// Records every contact and trigger call it receives, with the physics step it came in.
class ContactLog : public Component {
  public:
    // The other object is kept as a copied name, not a pointer, so an entry can still be read
    // after that object is gone.
    struct Entry {
        std::string what;  // "begin", "stay", "end", "trigger begin", ...
        std::string other;
        uint64_t step;
        int points;
        Vec3 normal;
    };

    void OnContactBegin(const Contact& c) override { Add("begin", c); }
    void OnContactStay(const Contact& c) override { Add("stay", c); }
    void OnContactEnd(const Contact& c) override { Add("end", c); }
    void OnTriggerBegin(Collider& o) override { AddTrigger("trigger begin", o); }
    void OnTriggerStay(Collider& o) override { AddTrigger("trigger stay", o); }
    void OnTriggerEnd(Collider& o) override { AddTrigger("trigger end", o); }

    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : entries)
            n += e.what == what;
        return n;
    }
    // Tells the other objects apart by name alone, so those that share a name are counted
    // together.
    int Count(const std::string& what, const std::string& other) const {
        int n = 0;
        for (const auto& e : entries)
            n += e.what == what && e.other == other;
        return n;
    }
    // Searches from the newest entry backwards and gives null when none matches. The pointer leads
    // into entries, so a call recorded later may invalidate it when the vector grows.
    const Entry* Last(const std::string& what) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->what == what)
                return &*it;
        }
        return nullptr;
    }

    std::vector<Entry> entries;

  private:
    void Add(const char* what, const Contact& c) {
        // The first point is read only when there is one; a contact without points is stored with
        // a zero normal.
        entries.push_back({what, c.otherObject->Name(), Time::PhysicsStepIndex(), c.PointCount(),
                           c.PointCount() > 0 ? c.Point(0).normal : Vec3(0.0f)});
    }
    void AddTrigger(const char* what, Collider& o) {
        // A trigger call brings only the other collider, so the point count and the normal are
        // stored as zero.
        entries.push_back({what, o.GetObject().Name(), Time::PhysicsStepIndex(), 0, Vec3(0.0f)});
    }
};

class PhysicsTest : public EngineTest {
  protected:
    // Sets world_ while the systems are added. A fixture that overrides this must call it as well,
    // or world_ stays null and there is no physics.
    void AddSystems(Engine& engine) override { world_ = &engine.AddSystem<PhysicsWorld>(); }

    // A static box (no body).
    SceneObject& StaticBox(const std::string& name, Vec3 position, Vec3 size) {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetPosition(position);
        o.Add<BoxCollider>().SetSize(size);
        return o;
    }
    // A centre at -0.5 and a thickness of 1 put the top face at y = 0, so a unit box or a sphere
    // of radius 0.5 rests with its centre at y = 0.5.
    SceneObject& Ground() { return StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20)); }

    SceneObject& DynamicBox(const std::string& name, Vec3 position, Vec3 size = Vec3(1), float mass = 1.0f) {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetPosition(position);
        o.Add<BoxCollider>().SetSize(size);
        // The body is what sets this apart from StaticBox: with the collider alone the box would
        // stay where it was put.
        o.Add<RigidBody>().SetMass(mass);
        return o;
    }
    SceneObject& DynamicSphere(const std::string& name, Vec3 position, float radius = 0.5f,
                               float mass = 1.0f) {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetPosition(position);
        o.Add<SphereCollider>().SetRadius(radius);
        o.Add<RigidBody>().SetMass(mass);
        return o;
    }

    PhysicsWorld* world_ = nullptr;
};

}  // namespace ty::testing
