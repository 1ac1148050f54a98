// FrameRunner: what the frame benchmarks share — an engine of their own on a fresh data folder (the game's
// scenes registered and one opened, warm-up frames), and the measured part: one frame per iteration inside
// an InstructionWindow, counting heap allocations per measured frame.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "bench/AllocationCounter.h"
#include "bench/InstructionWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ty::bench {

inline constexpr float kBenchFrame = 1.0f / 60.0f;

// An engine over `<temp>/<folder>`, emptied before the engine starts and removed after it ends. The
// console log shows only what is at `consoleLevel` or above, so a benchmark's output stays its figures.
class BenchEngine {
  public:
    struct Options {
        std::string folder;
        // The engine's data folder is `<folder>/data`, for benchmarks that write files of their own beside
        // it.
        bool dataInSubfolder = false;
        uint64_t seed = ty::EngineOptions{}.seed;
        ty::LogLevel consoleLevel = ty::LogLevel::Error;
    };

    explicit BenchEngine(const Options& options);
    ~BenchEngine();
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    ty::Engine& GetEngine() { return *engine_; }
    const std::filesystem::path& Folder() const { return folder_; }

    // Registers the game's scenes and builds the one named (or of `index`) at once, as a load does.
    void OpenScene(std::string_view name);
    void OpenScene(int index);
    void OpenCourse();
    // Frames outside any measurement: past the loading overlay and the first launch, pools at their size.
    void RunFrames(int frames, float delta = kBenchFrame);

  private:
    std::filesystem::path folder_;
    std::unique_ptr<ty::Engine> engine_;
};

// What a measured loop counted.
struct MeasuredFrames {
    int64_t frames = 0;
    uint64_t allocations = 0;
    double AllocationsPerFrame() const { return frames ? double(allocations) / double(frames) : 0.0; }
};

// Calls `frame` once per iteration inside an InstructionWindow, counting the heap allocations of the
// loop; `frame` gets the window, to close it around work that is not the frame's.
template <typename Frame>
MeasuredFrames MeasureFrames(benchmark::State& state, Frame&& frame) {
    MeasuredFrames measured;
    const uint64_t before = AllocationCount();
    {
        InstructionWindow window;
        for (auto _ : state) {
            frame(window);
            ++measured.frames;
        }
    }
    measured.allocations = AllocationCount() - before;
    return measured;
}

// Warm-up frames let every list and pool reach its size, so what is counted is the steady state. Reports
// the counter "allocs_per_frame".
void RunFramesCountingAllocations(benchmark::State& state, ty::Engine& engine, int warmUpFrames = 120);

}  // namespace ty::bench
