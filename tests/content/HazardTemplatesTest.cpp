/*
 * Builds the obstacle templates of the course and checks them against a table of expected parts,
 * colliders, bodies and sounds, then clones them into a running scene to see how they behave in
 * physics, animation and audio. The helpers at the top walk an object tree and look parts up by
 * name, so the tests depend on the exact names given to parts. A template is shared within its
 * scene, so a test that moves, steps or alters a hazard works on a clone. Tests about geometry or
 * contacts first switch off the clone's own behaviour. A last test loads the hazards scene and
 * checks what it shows.
 */
#include "content/HazardTemplates.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <set>
#include <string>
#include <vector>

#include "content/CourseLayers.h"
#include "content/HazardsScene.h"
#include "content/HumanoidParts.h"
#include "content/ObstacleCatalogueFile.h"
#include "content/SpinningPart.h"
#include "content/WindStreaks.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Assembly.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/AnimationController.h"
#include "engine/render/MeshRenderer.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleTemplates.h"
#include "game/Course/PressWall.h"
#include "support/EngineTest.h"

namespace {

using content::HazardLayout;
using ty::SceneObject;
using ty::Vec3;

// One row of expectations for a hazard. The root figures count colliders on the root object alone:
// pressWall expects 0 solids because its colliders sit on the plates, while toaster expects 5
// solids plus a trigger on the root and a separately moving tray.
struct Kind {
    const char* name;
    std::vector<std::string> parts;   // named objects below the root
    int rootSolids;                   // solid colliders on the root (its frame)
    // Also sets the expected number of mesh colliders in the whole tree: 1 when true, 0 when
    // false. When true, the mesh must be the last component on the root.
    bool rootMesh;                    // one of them is a concave mesh
    bool rootTrigger;                 // the root carries a trigger
    // Each name here must be found in the tree and carry both a kinematic body and a collider on
    // the same object.
    std::vector<std::string> movers;  // parts with their own kinematic body
};

// Several tests loop over this table, so a new hazard needs a row here to be covered by them. The
// parts lists need not be complete: a part that is left out is not reported, only one that is
// listed and missing.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"hammer", {"Pivot", "Handle", "Head"}, 0, false, false, {}},
        {"saw", {"Blade", "Hub", "Motor"}, 1, true, false, {}},
        {"pressWall", {"Plate A", "Plate B", "Rail"}, 0, false, false, {"Plate A", "Plate B"}},
        {"piston",
         {"Frame", "Piston 1", "Piston 2", "Piston 3", "Target 1", "Target 2", "Target 3"},
         3,
         false,
         true,
         {"Piston 1", "Piston 2", "Piston 3"}},
        {"spring", {"Base", "Coil", "Top plate"}, 1, false, false, {"Top plate"}},
        {"toaster",
         {"Body", "Slot", "Tray", "Tray up", "Tray down", "Lever", "Heat light", "Bell"},
         5,
         false,
         true,
         {"Tray"}},
        {"electricShock",
         {"Post L", "Post R", "Field", "Band", "Arc", "Band bottom", "Band top", "Middle", "Right end",
          "Sparks 1"},
         2,
         false,
         true,
         {}},
        {"flameThrower", {"Tank", "Nozzle", "Mouth", "Flame", "Pilot"}, 2, false, true, {}},
        {"ventilator", {"Housing", "Grille", "Rotor", "Blade", "Wind", "Streak"}, 1, false, true, {}},
        {"bomb", {"Ball", "Cap", "Fuse", "Spark"}, 2, false, false, {}},
        {"pincho", {"Base", "Warning band", "Spike 0", "Spike 6"}, 1, false, true, {}},
        {"arrowPlatform", {"Pad", "Top", "Arrow 0", "Arrow 2"}, 1, false, true, {}},
        {"arrowsCurve", {"Waypoint 0", "Waypoint 5", "Strip", "Arrow", "Rail"}, 1, false, true, {}},
        {"crushMachine",
         {"Left wall", "Right wall", "Left roller", "Right roller", "Waypoint 0", "Waypoint 3"},
         2,
         false,
         true,
         {}},
    };
    return kinds;
}

// Appends the root and then its descendants depth first, a parent before its children and siblings
// in child order. It does not clear the output, so callers pass an empty vector.
void CollectTree(const SceneObject& root, std::vector<const SceneObject*>& out) {
    out.push_back(&root);
    for (ty::Transform* child : root.GetTransform().Children())
        CollectTree(child->GetObject(), out);
}

// Returns the first object in depth-first order whose name matches exactly, or null when there is
// none. The root takes part in the search, and when several parts share a name only the first is
// reachable this way.
const SceneObject* FindPart(const SceneObject& root, const std::string& name) {
    std::vector<const SceneObject*> tree;
    CollectTree(root, tree);
    for (const SceneObject* o : tree) {
        if (o->Name() == name)
            return o;
    }
    return nullptr;
}

// Keeps the order of the walk and any repeated names, so comparing two results checks the sibling
// order and the number of copies as well as the names.
std::vector<std::string> Names(const SceneObject& root) {
    std::vector<const SceneObject*> tree;
    CollectTree(root, tree);
    std::vector<std::string> names;
    for (const SceneObject* o : tree)
        names.push_back(o->Name());
    return names;
}

// Remembers which objects a dropped ball touched or passed through.
class Touches : public ty::Component {
  public:
    // Records the name of the object that holds the collider, not of the body it belongs to. A hit
    // on the hammer's head therefore reads "Head", though the head has no body of its own, and a
    // hit on a collider of the root reads as the root's name.
    void OnContactBegin(const ty::Contact& c) override { solid.insert(c.otherCollider->GetObject().Name()); }
    void OnTriggerBegin(ty::Collider& other) override { triggers.insert(other.GetObject().Name()); }
    std::set<std::string> solid, triggers;
};

class HazardTemplatesTest : public ty::testing::EngineTest {
  protected:
    // The hazards carry colliders and audio sources, so the tests need both systems. Clips can
    // still be inspected with the audio set to silent.
    void AddSystems(ty::Engine& engine) override {
        engine.AddSystem<ty::PhysicsWorld>();
        ty::AudioOptions audio;
        audio.silent = true;
        engine.AddSystem<ty::AudioSystem>(audio);
    }

    // The scene contains nothing but the layer definitions, so whatever a test finds in the
    // physics world was put there by the test. The layers come first because the templates are
    // built on the obstacle layer.
    void SetUp() override {
        EngineTest::SetUp();
        LoadScene([] { content::DefineCourseLayers(); });
    }

    // Hands out the scene's shared template itself, not a copy. Clone it before changing anything,
    // or the change stays in the template for later calls in the same scene.
    static SceneObject& Built(const char* kind) {
        const SceneObject* t = content::HazardTemplate(kind);
        EXPECT_NE(t, nullptr) << kind;
        return const_cast<SceneObject&>(*t);
    }
};

// Walks each row of the table and compares the template with it. A failed ASSERT leaves the whole
// test, so the kinds after the failing one are not checked in that run, whereas a failed EXPECT
// lets the loop go on.
TEST_F(HazardTemplatesTest, EveryKindIsATemplateWithItsPartsSoundsAndObstacleColliders) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const SceneObject& root = Built(kind.name);
        EXPECT_TRUE(root.IsTemplate());
        EXPECT_EQ(content::HazardTemplate(kind.name), &root) << "built once per scene";
        for (const std::string& part : kind.parts)
            EXPECT_NE(FindPart(root, part), nullptr) << "missing part " << part;

        std::vector<const SceneObject*> tree;
        CollectTree(root, tree);
        int colliders = 0, meshColliders = 0;
        // Layers and collider totals are taken over the whole tree, since parts below the root
        // hold colliders too. The per-root counts follow separately.
        for (const SceneObject* o : tree) {
            EXPECT_EQ(o->Layer(), content::CourseLayer::Obstacle) << o->Name();
            std::vector<ty::Collider*> found;
            o->GetAll(found);
            colliders += int(found.size());
            std::vector<ty::MeshCollider*> meshes;
            o->GetAll(meshes);
            meshColliders += int(meshes.size());
        }
        EXPECT_GT(colliders, 0);
        // Triangle meshes cost every pair they are in far more than boxes of the same size; only the saw
        // keeps one (the demo course is tuned to it), as the root's last component for the edit copy.
        EXPECT_EQ(meshColliders, kind.rootMesh ? 1 : 0) << "a frame of blocks is a mesh";
        if (kind.rootMesh) {
            auto* last = dynamic_cast<ty::MeshCollider*>(root.Components().back().get());
            ASSERT_NE(last, nullptr) << "the mesh collider is not the root's last component";
            EXPECT_FALSE(last->IsConvex());
        }

        std::vector<ty::Collider*> rootColliders;
        root.GetAll(rootColliders);
        bool trigger = false;
        int solids = 0;
        // A solid collider adds 1 to the count and a trigger adds 0, while one trigger is enough
        // to set the flag. For piston, the three solids give 3 and the trigger makes the flag
        // true.
        for (ty::Collider* c : rootColliders) {
            trigger |= c->IsTrigger();
            solids += !c->IsTrigger();
        }
        EXPECT_EQ(trigger, kind.rootTrigger);
        EXPECT_EQ(solids, kind.rootSolids);
        EXPECT_NE(root.Get<ty::Assembly>(), nullptr) << "its parts would test against each other";

        std::vector<ty::AudioSource*> sounds;
        root.GetAll(sounds);
        // Has to stop the test on a mismatch, because the loop below compares with the first
        // source.
        ASSERT_EQ(int(sounds.size()), HazardLayout::kHitSources);
        for (ty::AudioSource* s : sounds) {
            ASSERT_TRUE(s->Clip());
            EXPECT_GT(s->Clip()->Length(), 0.05);
            EXPECT_EQ(s->Clip(), sounds[0]->Clip()) << "one clip shared by the sources";
        }

        for (const std::string& mover : kind.movers) {
            const SceneObject* part = FindPart(root, mover);
            ASSERT_NE(part, nullptr);
            auto* body = part->Get<ty::RigidBody>();
            ASSERT_NE(body, nullptr) << mover;
            EXPECT_TRUE(body->IsKinematic()) << mover;
            EXPECT_NE(part->Get<ty::Collider>(), nullptr) << mover;
        }
    }
}

// Collects the clip names in a set, where two kinds with the same name would collapse into one
// entry and leave the set smaller than the table. With 14 rows it must hold 14 names.
TEST_F(HazardTemplatesTest, EachKindHasItsOwnSound) {
    std::set<std::string> clips;
    for (const Kind& kind : Kinds())
        clips.insert(Built(kind.name).Get<ty::AudioSource>()->Clip()->Name());
    EXPECT_EQ(clips.size(), Kinds().size());
}

// The name is looked for with its quotes, so the warning has to say which kind was asked for.
TEST_F(HazardTemplatesTest, UnknownKindIsLoggedAndGivesNothing) {
    EXPECT_EQ(content::HazardTemplate("trampoline"), nullptr);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "'trampoline'"));
}

// Compares handles rather than addresses, because an object of the second scene may be allocated
// where an old one used to be. The first handle is therefore read before the scene is replaced,
// and the new scene defines the layers again for its own templates.
TEST_F(HazardTemplatesTest, ANewSceneBuildsItsOwnTemplates) {
    const SceneObject* first = content::HazardTemplate("saw");
    const ty::Handle firstHandle = first->GetHandle();
    LoadScene([] { content::DefineCourseLayers(); }, "second");
    const SceneObject* second = content::HazardTemplate("saw");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetHandle(), firstHandle);
    EXPECT_TRUE(second->IsTemplate());
}

// Runs each clone for a second and checks that its objects stay where they were, apart from those
// under a spinning part or wind streaks. A part that falls, drifts or is pushed out by a neighbour
// shows up as a changed world position.
TEST_F(HazardTemplatesTest, ClonesAreLiveCopiesThatHoldStill) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        SceneObject& clone = ty::Clone(Built(kind.name), Vec3(0, 5, 0), ty::IdentityRotation());
        // The kind's own motion is switched off: what is checked here is that nothing else moves it.
        if (auto* behaviour = clone.Get<KestroGames::Tumbleyard::Obstacle>())
            behaviour->SetEnabled(false);
        EXPECT_FALSE(clone.IsTemplate());
        EXPECT_EQ(Names(clone), Names(Built(kind.name)));

        // The tree is collected once and kept, so index i means the same object in the list of
        // starting positions and in the comparison after the run.
        std::vector<const SceneObject*> tree;
        CollectTree(clone, tree);
        std::vector<Vec3> before;
        for (const SceneObject* o : tree)
            before.push_back(o->GetTransform().Position());
        // Only what is logged while the clone runs counts below; entries made while building and
        // cloning are dropped here.
        log_->Clear();
        RunSeconds(1.0);
        for (size_t i = 0; i < tree.size(); ++i) {
            // What turns with the saw blade moves by design; its colliders do not.
            if (tree[i]->FindInParents<content::SpinningPart>() ||
                tree[i]->FindInParents<content::WindStreaks>())
                continue;
            EXPECT_NEAR(glm::distance(tree[i]->GetTransform().Position(), before[i]), 0.0f, 1e-4f)
                << tree[i]->Name() << " moved by itself";
        }
        for (const ty::LogEntry& e : log_->Entries())
            EXPECT_LT(e.level, ty::LogLevel::Warning) << e.text;
        // The next kind is placed at the same spot, so this one has to be gone before it arrives.
        ty::Destroy(clone);
        RunFrames(1);
    }
}

// The frames are boxes now; they must still fill what is drawn: the same outer bounds as
// the painted body, and the opening that hazards catch the figure in left open.
TEST_F(HazardTemplatesTest, TheSolidFramesFillTheDrawnBodiesAndLeaveTheirOpeningsOpen) {
    struct Frame {
        const char* kind;
        const char* look;  // the part whose mesh draws the frame
        Vec3 opening;      // a point, in the hazard's frame, inside no solid of the frame
    };
    const Frame frames[] = {
        {"piston", "Frame", Vec3(0, 1.0f, 0.9f)},
        {"toaster", "Body", Vec3(0, 1.2f, 0)},
    };
    // Joins the world bounds of the solid colliders into one box, compares it with the bounds of
    // the drawn mesh, then probes the opening with a small sphere. The first check alone would
    // also pass for one solid block.
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.kind);
        SceneObject& clone = ty::Clone(Built(f.kind), Vec3(0, 5, 0), ty::IdentityRotation());
        RunPhysicsSteps(1);
        // Starts inside out, with the minimum above the maximum, so the first solid collider
        // replaces both corners. If there were no solids the box would stay this way and the
        // comparison would fail.
        ty::Bounds solid{Vec3(1e9f), Vec3(-1e9f)};
        std::vector<ty::Collider*> colliders;
        clone.GetAll(colliders);
        for (ty::Collider* c : colliders) {
            if (c->IsTrigger())
                continue;
            ASSERT_TRUE(c->InSimulation());
            const ty::Bounds b = c->WorldBounds();
            solid.min = glm::min(solid.min, b.min);
            solid.max = glm::max(solid.max, b.max);
        }
        const SceneObject* look = FindPart(clone, f.look);
        ASSERT_NE(look, nullptr);
        // These bounds are in the mesh's own space, while the solid ones are in world space.
        // Subtracting the clone's position is enough to compare them because the clone is not
        // rotated; it also relies on the drawn part sitting unrotated and unscaled at the root's
        // origin.
        const ty::Bounds drawn = look->Get<ty::MeshRenderer>()->GetMesh()->ComputeBounds();
        const Vec3 origin = clone.GetTransform().Position();
        // Bullet's bounds carry a small margin around each shape.
        const float margin = 0.05f;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(solid.min[axis] - origin[axis], drawn.min[axis], margin) << "axis " << axis;
            EXPECT_NEAR(solid.max[axis] - origin[axis], drawn.max[axis], margin) << "axis " << axis;
        }
        std::vector<ty::Collider*> inside;
        // Probes a ball of radius 0.05 around the opening; for the piston, cloned at height 5, its
        // centre is (0, 6, 0.9). Only colliders on the root count as a failure, so a moving part
        // on its own object may reach into the opening.
        ty::Physics::OverlapSphere(origin + f.opening, 0.05f, inside, ty::Layers::kAll, false);
        for (ty::Collider* c : inside)
            EXPECT_NE(&c->GetObject(), &clone) << "the frame fills its opening";
        ty::Destroy(clone);
        RunFrames(1);
    }
}

// A hazard's own parts (frame, triggers, plates, pistons, tray) overlap by design and never push each other:
// they make no pair in the broad phase. Two hazards placed into each other still meet (placement needs it).
TEST_F(HazardTemplatesTest, AHazardsOwnPartsMakeNoPairsWhileTwoHazardsStillMeet) {
    ty::PhysicsWorld& world = *ty::PhysicsWorld::Current();
    std::vector<SceneObject*> clones;
    // The clones stand 10 units apart along z, so that different hazards do not reach each other
    // and a pair counted below comes from within a single hazard. A hazard longer than that
    // spacing would break the test.
    for (size_t i = 0; i < std::size(content::kHazardKinds); ++i) {
        SceneObject& clone = ty::Clone(Built(content::kHazardKinds[i].name), Vec3(0, 0, 10.0f * float(i)),
                                       ty::IdentityRotation());
        if (auto* behaviour = clone.Get<KestroGames::Tumbleyard::Obstacle>())
            behaviour->SetEnabled(false);
        clones.push_back(&clone);
    }
    RunPhysicsSteps(2);
    // Checks the broad phase itself and not just contacts: parts whose boxes overlap would be
    // listed here even if their shapes did not touch.
    EXPECT_EQ(world.BulletWorld().getPairCache()->getNumOverlappingPairs(), 0);
    EXPECT_EQ(world.TouchingPairCount(), 0u);

    // A second piston pushed halfway into the first: frame against frame, piston against piston.
    SceneObject& second = ty::Clone(Built("piston"), Vec3(0, 0, 10.0f * 3 + 0.6f), ty::IdentityRotation());
    second.Get<KestroGames::Tumbleyard::Obstacle>()->SetEnabled(false);
    RunPhysicsSteps(2);
    EXPECT_GT(world.BulletWorld().getPairCache()->getNumOverlappingPairs(), 0);
    // Index 3 is the piston's place in the list of hazard kinds, and the second piston was placed
    // at 10 * 3 + 0.6 = 30.6 to match. Reordering that list means changing both. Pistons are
    // numbered towards higher z, so the shift of 0.6 brings the second hazard's first piston
    // against the middle one of the first.
    const SceneObject* ownPiston = FindPart(*clones[3], "Piston 2");
    const SceneObject* otherPiston = FindPart(second, "Piston 1");
    ASSERT_TRUE(ownPiston && otherPiston);
    EXPECT_TRUE(world.Touching(*ownPiston->Get<ty::Collider>(), *otherPiston->Get<ty::Collider>()));
}

// The collider sits on the root, so an unchanged root rotation shows that it did not turn along
// with the drawn blade. The blade has to turn by more than 30 degrees in half a second.
TEST_F(HazardTemplatesTest, TheSawBladeTurnsWhileItsColliderStays) {
    SceneObject& saw = ty::Clone(Built("saw"));
    const SceneObject* blade = FindPart(saw, "Blade");
    const ty::Quat start = blade->GetTransform().Rotation();
    RunSeconds(0.5);
    EXPECT_GT(ty::AngleBetween(start, blade->GetTransform().Rotation()), 30.0f);
    EXPECT_EQ(saw.GetTransform().Rotation(), ty::IdentityRotation());
}

// Each hazard meets a ball dropped on its striking part: the colliders are really there, on the parts
// their kinds push with.
TEST_F(HazardTemplatesTest, ABallDroppedOnEachHazardMeetsTheStrikingPart) {
    // A row names the object whose collider the ball must hit, which is the root's name where the
    // solid belongs to the root. The toaster has two rows: a ball dropped in the middle passes the
    // root's trigger and lands on "Tray", while one dropped at (-0.5, 2.4, 0.85) lands on the body
    // and reports "Toaster".
    struct Drop {
        const char* kind;
        Vec3 from;  // in the hazard's frame
        const char* solid;
        const char* trigger;  // passed on the way, or null
    };
    const Drop drops[] = {
        {"hammer", {0, 3.0f, 0.1f}, "Head", nullptr},
        {"saw", {0, 1.5f, 0.1f}, "Saw", nullptr},
        {"pressWall", {0, 1.5f, -HazardLayout::kPressOpenHalfGap}, "Plate A", nullptr},
        {"piston", {0, 2.2f, 0.0f}, "Piston 2", "Piston"},
        {"spring", {0.03f, 1.0f, 0.2f}, "Top plate", nullptr},
        {"toaster", {0, 2.4f, 0.0f}, "Tray", "Toaster"},
        {"toaster", {-0.5f, 2.4f, 0.85f}, "Toaster", nullptr},
        {"electricShock", {0, 2.6f, -HazardLayout::kShockPostZ}, "Electric shock", nullptr},
        {"electricShock", {0, 2.6f, 0.95f}, "Electric shock", nullptr},
        {"flameThrower", {0, 1.2f, -0.9f}, "Flame thrower", nullptr},
        {"ventilator", {0, 4.0f, 0.3f}, "Ventilator", "Ventilator"},
        {"bomb", {0, 1.5f, -0.1f}, "Bomb", nullptr},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(std::string(d.kind) + " " + d.solid);
        const Vec3 at(0, 0, 20);
        SceneObject& hazard = ty::Clone(Built(d.kind), at, ty::IdentityRotation());
        // The parts stay where they were built while the ball falls: the kind's motion is off.
        if (auto* behaviour = hazard.Get<KestroGames::Tumbleyard::Obstacle>())
            behaviour->SetEnabled(false);
        SceneObject& ball = SceneObject::Create("Ball");
        ball.SetLayer(content::CourseLayer::Ragdoll);
        // The drop point is given in the hazard's frame. Adding the offset is enough because the
        // hazard is not rotated: (0, 2.4, 0) becomes (0, 2.4, 20).
        ball.GetTransform().SetPosition(at + d.from);
        ball.Add<ty::SphereCollider>().SetRadius(0.1f);
        ball.Add<ty::RigidBody>();
        auto& touches = ball.Add<Touches>();
        // The ball has to reach its target within this second, which limits how high a drop may
        // start.
        RunSeconds(1.0);
        EXPECT_TRUE(touches.solid.count(d.solid)) << "fell past " << d.solid;
        if (d.trigger) {
            EXPECT_TRUE(touches.triggers.count(d.trigger)) << "missed the trigger of " << d.trigger;
        }
        // The rows share one spot, so a ball or hazard left behind would get in the way of the
        // next drop.
        ty::Destroy(ball);
        ty::Destroy(hazard);
        RunFrames(1);
    }
}

// The pivot lies exactly at the root's origin, so turning the root swings the head in a circle
// around the pivot with no extra offset to correct for.
TEST_F(HazardTemplatesTest, TheHammerSwingsAboutItsPivotAtTheRoot) {
    const SceneObject& hammer = Built("hammer");
    auto* body = hammer.Get<ty::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsKinematic());
    const SceneObject* head = FindPart(hammer, "Head");
    EXPECT_EQ(FindPart(hammer, "Pivot")->GetTransform().LocalPosition(), Vec3(0.0f));
    EXPECT_NEAR(head->GetTransform().LocalPosition().y, HazardLayout::kHammerHeadHeight, 1e-5f);
    // Children join the root's body, so a swing of the root carries them and their hits reach the root.
    EXPECT_EQ(head->Get<ty::RigidBody>(), nullptr);
    EXPECT_EQ(FindPart(hammer, "Handle")->Get<ty::RigidBody>(), nullptr);
}

TEST_F(HazardTemplatesTest, ThePressPlatesStandOpenAndCloseAtTheClosingDistance) {
    const SceneObject& press = Built("pressWall");
    const Vec3 a = FindPart(press, "Plate A")->GetTransform().LocalPosition();
    const Vec3 b = FindPart(press, "Plate B")->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(a.z, -HazardLayout::kPressOpenHalfGap);
    EXPECT_FLOAT_EQ(b.z, HazardLayout::kPressOpenHalfGap);
    EXPECT_EQ(a.y, 0.0f);
    EXPECT_EQ(b.y, 0.0f);
    // At their targets (∓distance) the two faces nearly meet, without passing each other.
    const float gap = 2.0f * HazardLayout::kPressClosingDistance - HazardLayout::kPressPlateThickness;
    EXPECT_GE(gap, 0.0f);
    EXPECT_LT(gap, 0.1f);
}

// A tighter clap pushed an arm out past the side wall, where the figure then hung for good.
TEST_F(HazardTemplatesTest, TheTunedPressClosesWithRoomForEveryLimb) {
    // Uses the distance found on the registered template after the catalogue has been loaded, not
    // the layout constant of the test above. The templates are registered first, so that the
    // catalogue has something to apply its values to.
    KestroGames::Tumbleyard::ObstacleTemplates templates;
    content::RegisterHazardTemplates(templates);
    content::LoadObstacleCatalogue(templates);
    const auto* press = templates.Find("pressWall")->Get<KestroGames::Tumbleyard::PressWall>();
    ASSERT_NE(press, nullptr);
    const float gap = 2.0f * press->distance - HazardLayout::kPressPlateThickness;
    // The arms and legs, from the upper left arm to the lower right leg.
    for (int i = int(content::HumanoidPart::UpperArmLeft); i <= int(content::HumanoidPart::LowerLegRight);
         ++i) {
        const content::HumanoidPartDescription& limb = content::HumanoidPartInfo(content::HumanoidPart(i));
        EXPECT_GT(gap, 2.0f * limb.radius) << limb.name << " would be squeezed between the closed plates";
    }
}

// Targets must share the piston's z and lie one stroke higher, so the movement is purely vertical.
// Starting from a very low z lets the first piston pass the left-to-right check, and the later
// ones must each exceed the one before.
TEST_F(HazardTemplatesTest, EveryPistonHasATargetStraightAboveIt) {
    const SceneObject& piston = Built("piston");
    float lastZ = -1e9f;
    for (int i = 1; i <= HazardLayout::kPistonCount; ++i) {
        const Vec3 p = FindPart(piston, "Piston " + std::to_string(i))->GetTransform().LocalPosition();
        const Vec3 t = FindPart(piston, "Target " + std::to_string(i))->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(t.y - p.y, HazardLayout::kPistonStroke) << i;
        EXPECT_EQ(t.z, p.z) << i;
        EXPECT_GT(p.z, lastZ) << "pistons run from left to right";
        lastZ = p.z;
    }
    // With the loop above, this pins the number of pistons: one more or one fewer than three makes
    // the test fail.
    EXPECT_EQ(FindPart(piston, "Piston 4"), nullptr);
}

// Measures the coil's deformed mesh at both ends of its stretch and compares its top with the
// underside of the plate, which is the plate's centre less half its height.
TEST_F(HazardTemplatesTest, TheCoilFitsUnderTheTopPlateAtRestAndFullyStretched) {
    const SceneObject& spring = Built("spring");
    const SceneObject* top = FindPart(spring, "Top plate");
    EXPECT_EQ(top->GetTransform().LocalPosition(), HazardLayout::SpringRestTop());
    const float plateHalf = top->Get<ty::BoxCollider>()->Size().y * 0.5f;
    const SceneObject* coilObject = FindPart(spring, "Coil");
    auto* coil = coilObject->Get<ty::SkinnedMeshRenderer>();
    ASSERT_NE(coil, nullptr);
    ASSERT_GE(coil->BlendShapeCount(), 2);
    EXPECT_EQ(coil->GetMesh()->blendShapes[1].name, "Stretch");

    // The blend weight is changed on a clone so that the shared template keeps its rest shape. The
    // coil's local height can still be read from the template.
    SceneObject& clone = ty::Clone(spring);
    auto* live = FindPart(clone, "Coil")->Get<ty::SkinnedMeshRenderer>();
    const float coilY = coilObject->GetTransform().LocalPosition().y;
    const struct {
        float weight;
        float plateY;
    } cases[] = {{0.0f, HazardLayout::SpringRestTop().y}, {100.0f, HazardLayout::SpringExtendedTop().y}};
    for (const auto& c : cases) {
        // Shape 1 is "Stretch", as checked above. Weight 0 has to match the plate at rest and
        // weight 100 the plate fully extended, each within 0.01.
        live->SetBlendShapeWeight(1, c.weight);
        const float coilTop = coilY + live->DrawnMesh()->ComputeBounds().max.y;
        EXPECT_NEAR(coilTop, c.plateY - plateHalf, 0.01f) << "weight " << c.weight;
    }
    // The base stays below the resting plate, so the coil never turns inside out.
    EXPECT_LT(coilY, HazardLayout::SpringRestTop().y - plateHalf);
}

// Follows the animation from idle through one toast and back, reading the state, the lever's
// height and the clip events at each stage. The tray must start at its upper marker, which lies
// above the lower one.
TEST_F(HazardTemplatesTest, TheToastClipLowersTheLeverAndEndsWithItsEvent) {
    const SceneObject& toaster = Built("toaster");
    EXPECT_GT(FindPart(toaster, "Tray up")->GetTransform().LocalPosition().y,
              FindPart(toaster, "Tray down")->GetTransform().LocalPosition().y);
    EXPECT_EQ(FindPart(toaster, "Tray")->GetTransform().LocalPosition(),
              FindPart(toaster, "Tray up")->GetTransform().LocalPosition());
    auto* bell = FindPart(toaster, "Bell")->Get<ty::AudioSource>();
    ASSERT_NE(bell, nullptr);
    ASSERT_TRUE(bell->Clip());
    EXPECT_NE(bell->Clip(), toaster.Get<ty::AudioSource>()->Clip()) << "the ding is not the hit sound";

    SceneObject& clone = ty::Clone(toaster);
    auto* anim = clone.Get<ty::AnimationController>();
    ASSERT_NE(anim, nullptr);
    std::vector<std::string> events;
    anim->clipEvent.Add(&clone, [&events](const std::string& name) { events.push_back(name); });
    const ty::Transform& lever = FindPart(clone, "Lever")->GetTransform();
    // Taken before the first frame runs, as the rest height that the lever must be well below
    // while toasting and return to afterwards.
    const float leverUp = lever.LocalPosition().y;
    RunFrames(2);
    EXPECT_TRUE(anim->IsInState("idle"));
    // Idling must not fire events; otherwise the exact lists compared below would hold extra
    // entries.
    EXPECT_TRUE(events.empty());

    anim->SetTrigger("toast");
    RunSeconds(0.5);
    EXPECT_TRUE(anim->IsInState("toast"));
    EXPECT_LT(lever.LocalPosition().y, leverUp - 0.3f) << "the lever is down while toasting";
    EXPECT_EQ(events, std::vector<std::string>{"OnToasterAnimationStart"});

    // Together with the half second already run, this goes 0.5 seconds beyond the toast time,
    // which leaves room for the return to idle. The full list is compared, so an event fired twice
    // or out of order fails as well.
    RunSeconds(HazardLayout::kToastSeconds);
    EXPECT_TRUE(anim->IsInState("idle"));
    EXPECT_EQ(events, (std::vector<std::string>{"OnToasterAnimationStart", "OnToasterAnimationEnd"}));
    EXPECT_NEAR(lever.LocalPosition().y, leverUp, 1e-4f);
}

}  // namespace

namespace {

// Adds no systems and loads no scene in its setup, unlike the fixture above; the test loads the
// real scene itself.
class HazardsSceneTest : public ty::testing::EngineTest {};

TEST_F(HazardsSceneTest, ShowsOneLiveCopyOfEachKindAndRunsCleanly) {
    LoadScene(content::BuildHazardsScene, content::kHazardsSceneName);
    RunSeconds(2.0);
    // A multiset keeps duplicates, so a hazard shown twice fails the comparison just as a missing
    // one does.
    std::multiset<std::string> shown;
    for (ty::SceneObject* o : ty::AllObjects()) {
        // Leaves out the templates, which are also on the obstacle layer, and the parts below a
        // hazard's root, so each hazard is counted once.
        if (!o->IsTemplate() && !o->GetTransform().Parent() && o->Layer() == content::CourseLayer::Obstacle)
            shown.insert(o->Name());
    }
    EXPECT_EQ(shown,
              (std::multiset<std::string>{"Hammer", "Saw", "Press wall", "Piston", "Spring", "Toaster",
                                          "Electric shock", "Flame thrower", "Ventilator", "Bomb", "Pincho",
                                          "Arrow platform", "Arrows curve", "Crush machine"}));
    // The log is not cleared beforehand here, so warnings from building the scene count as well as
    // those from running it.
    for (const ty::LogEntry& e : log_->Entries())
        EXPECT_LT(e.level, ty::LogLevel::Warning) << e.text;
}

}  // namespace
