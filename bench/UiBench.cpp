// BM_UiFrame / BM_UiDrawData: a store-like screen — a scroll list of 60 rows (picture, name, price, buy
// button), a wallet counter rewritten every frame, and a money flight of 50 interface particles — stepped
// through whole engine frames (event system, scroll inertia, particles) and turned into draw data.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/FrameRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiParticleEffect.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace ty;

// The parts of the screen that Run touches after building it; the pointers own nothing and rely on
// the scene's objects staying alive.
struct StoreScreen {
    TextLabel* wallet = nullptr;
    UiParticleEffect* flight = nullptr;
};

// Creates a child with its UiRect already configured and returns the object, so the caller can add
// graphics or use it as the parent of further boxes.
SceneObject& Box(Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    SceneObject& o = SceneObject::Create("box", &parent);
    o.Add<UiRect>().Configure(anchorMin, anchorMax, pivot, position, size);
    return o;
}

StoreScreen BuildStore() {
    StoreScreen screen;
    Canvas& canvas = Canvas::CreateScreen("Store");
    Transform& root = canvas.GetTransform();
    SceneObject& walletIcon = Box(root, Vec2(1), Vec2(1), Vec2(1), Vec2(-20), Vec2(300, 100));
    walletIcon.Add<Image>();
    SceneObject& walletText = Box(walletIcon.GetTransform(), Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    screen.wallet = &walletText.Add<TextLabel>();
    screen.wallet->style.size = 60.0f;

    SceneObject& list = Box(root, Vec2(0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0), Vec2(0, 700));
    list.Add<Image>().color = Vec4(0, 0, 0, 0.5f);
    ScrollView& scroll = list.Add<ScrollView>();
    // The content is 60 * 160 = 9600 units high against a list of 700, so most rows lie outside
    // the visible part. Rows start 160 apart and are 150 high, which leaves a gap of 10.
    SceneObject& content =
        Box(list.GetTransform(), Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0), Vec2(0, 60 * 160));
    scroll.content = content.Get<UiRect>();
    char price[32];
    for (int i = 0; i < 60; ++i) {
        SceneObject& row = Box(content.GetTransform(), Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1),
                               Vec2(0, -160.0f * float(i)), Vec2(-40, 150));
        row.Add<Image>().sprite.texture = 3;
        row.Add<Button>();
        SceneObject& name = Box(row.GetTransform(), Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(0, 0.5f),
                                Vec2(170, 20), Vec2(500, 60));
        TextLabel& n = name.Add<TextLabel>();
        n.SetText("Circular saw");
        n.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
        SceneObject& cost =
            Box(row.GetTransform(), Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-20, 0), Vec2(260, 80));
        // Multiplying by 37 varies the two decimals from row to row: i = 0 gives "$1.00k", i = 3
        // gives "$4.11k" and i = 59 gives "$60.83k".
        std::snprintf(price, sizeof price, "$%d.%02dk", i + 1, (i * 37) % 100);
        cost.Add<TextLabel>().SetText(price);
        cost.Add<Image>().color = Vec4(0.2f, 0.8f, 0.2f, 1.0f);
    }
    SceneObject& flight = Box(root, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(10));
    screen.flight = &flight.Add<UiParticleEffect>();
    screen.flight->attractor = &walletIcon.GetTransform();
    screen.flight->attractDuration = 3.0f;  // they stay in flight for the whole measurement
    screen.flight->attractDelay = 0.5f;
    screen.flight->maxParticles = 64;
    // Fifty bursts of one particle each, at 0.005 steps from 0 to 0.245; the total of 50 stays
    // under the cap of 64 set above.
    for (int i = 0; i < 50; ++i)
        screen.flight->SetBurst(i, 0.005f * float(i), 1);
    return screen;
}

// Shared body of both benchmarks. With drawOnly set, a step still changes the wallet text and
// moves the pointer but skips the engine's frame, so the difference between the two results is
// roughly the cost of that frame.
void Run(benchmark::State& state, bool drawOnly) {
    bench::BenchEngine bench({.folder = "tumbleyard-bench-ui", .consoleLevel = LogLevel::Warning});
    Engine& engine = bench.GetEngine();
    UiSystem& ui = engine.AddSystem<UiSystem>();
    StoreScreen screen = BuildStore();
    screen.flight->Play();
    char text[32];
    int frame = 0;
    auto step = [&] {
        // A new text each step, so the label can't keep its last one: frame 123 gives "1.23k".
        std::snprintf(text, sizeof text, "%d.%02dk", frame / 100, frame % 100);
        screen.wallet->SetText(text);
        // The pointer's y runs from 200 to 239 and starts over, so the event system gets a changed
        // position each frame.
        engine.GetInput().MoveTo(Vec2(270.0f, 200.0f + float(frame % 40)));
        if (!drawOnly)
            engine.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(ui.BuildDrawData());
        ++frame;
    };
    for (int i = 0; i < 60; ++i)
        step();  // warm up: every buffer at its size
    screen.flight->Play();
    // Runs in both modes and is the one engine frame this function steps when drawOnly is set, so
    // the restarted effect is advanced once before the count begins.
    engine.Frame(1.0f / 60.0f);
    const uint64_t allocsBefore = ty::bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
        // The warm-up leaves frame at 60, so the first restart comes after 60 measured steps and
        // the next ones 120 steps apart. That is 2 s of engine time, shorter than the 3 s flight.
        // Pausing hides the restart from the timer only: whatever Play allocates still falls
        // between the two counter readings.
        if (frame % 120 == 0) {
            state.PauseTiming();
            screen.flight->Play();  // keep particles in flight
            state.ResumeTiming();
        }
    }
    const uint64_t allocs = ty::bench::AllocationCount() - allocsBefore;
    // The check avoids dividing by zero when the loop has run no iteration.
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
    state.counters["particles"] = double(screen.flight->AliveCount());
}

void BM_UiFrame(benchmark::State& state) {
    Run(state, false);
}
void BM_UiDrawData(benchmark::State& state) {
    Run(state, true);
}

}  // namespace

BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiDrawData)->Unit(benchmark::kMicrosecond);
