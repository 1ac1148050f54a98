// BM_AnimationControllers: 200 toaster-like controllers cycling idle -> toast -> idle (a clip with two
// animated children and two events) and 32 sound sources replaying on the silent audio device, stepped by
// the engine's frame. Reports allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/FrameRunner.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AnimationController.h"

namespace {

// Keeps one controller cycling: OnFrame sends it back to "toast" whenever it rests in "idle", and
// the clip's "end" event is counted. Both pointers are borrowed and are set after the component is
// added.
class Retoaster : public ty::Component {
  public:
    ty::AnimationController* anim = nullptr;
    ty::AudioSource* ding = nullptr;
    int ends = 0;
    void OnEnabled() override {
        // The component can be enabled before anim is set; there is nothing to subscribe to then.
        if (!anim)
            return;
        anim->clipEvent.Add(this, [this](const std::string& name) {
            if (name == "end") {
                ++ends;
                // A sound still playing is left to finish instead of being started again.
                if (ding && !ding->IsPlaying())
                    ding->Play();
            }
        });
    }
    void OnDisabled() override {
        if (anim)
            anim->clipEvent.Remove(this);
    }
    void OnFrame() override {
        // anim is used unchecked, so it must be set before the first frame.
        if (anim->IsInState("idle"))
            anim->SetTrigger("toast");
    }
};

void BM_AnimationControllers(benchmark::State& state) {
    ty::bench::BenchEngine bench(
        {.folder = "tumbleyard-bench-animation", .consoleLevel = ty::LogLevel::Warning});
    ty::Engine& engine = bench.GetEngine();
    engine.AddSystem<ty::AudioSystem>(ty::AudioOptions{.silent = true});
    // One clip is shared by all 200 controllers.
    auto clip = std::make_shared<ty::AnimationClip>("toast", 0.5f);
    clip->PositionKey("Tray", 0.0f, ty::Vec3(0))
        .PositionKey("Tray", 0.25f, ty::Vec3(0, -1, 0))
        .PositionKey("Tray", 0.5f, ty::Vec3(0))
        .EulerKey("Lever", 0.0f, ty::Vec3(0))
        .EulerKey("Lever", 0.5f, ty::Vec3(0, 0, 60))
        .Event(0.0f, "start")
        .Event(0.5f, "end");
    ty::ClipRef ding = ty::GameSounds::Ding();
    std::vector<Retoaster*> toasters;
    for (int i = 0; i < 200; ++i) {
        ty::SceneObject& toaster = ty::SceneObject::Create("toaster");
        ty::SceneObject::Create("Tray", &toaster.GetTransform());
        ty::SceneObject::Create("Lever", &toaster.GetTransform());
        auto& anim = toaster.Add<ty::AnimationController>();
        anim.AddState("idle");
        anim.AddState("toast", clip);
        // The trigger starts the clip and its end leads back to "idle", where Retoaster fires the
        // trigger again, so the load never dies down.
        anim.AddTransition("idle", "toast").OnTrigger("toast");
        anim.AddTransition("toast", "idle").AfterClip();
        ty::AudioSource* source = nullptr;
        // Only the first 32 toasters get a source; the others keep a null ding, which the event
        // handler checks for.
        if (i < 32) {
            source = &toaster.Add<ty::AudioSource>();
            source->SetClip(ding);
        }
        auto& r = toaster.Add<Retoaster>();
        r.anim = &anim;
        r.ding = source;
        // Switching off and on runs OnEnabled again now that anim is set, which makes the
        // subscription to clipEvent. Without it no "end" would be counted and no sound played.
        r.SetEnabled(false);
        r.SetEnabled(true);
        toasters.push_back(&r);
    }
    ty::bench::RunFramesCountingAllocations(state, engine);
    benchmark::DoNotOptimize(toasters.front()->ends);
}

}  // namespace

BENCHMARK(BM_AnimationControllers)->Unit(benchmark::kMicrosecond);
