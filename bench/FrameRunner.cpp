/*
 * Gives each benchmark an engine whose data folder lasts as long as the BenchEngine, and drives
 * that engine frame by frame. Scenes are registered just before one is loaded, so opening needs no
 * set-up call from the benchmark.
 */
#include "bench/FrameRunner.h"

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "engine/core/Scenes.h"

namespace ty::bench {

namespace {

// Runs in the initializer of folder_, before the engine exists, so the engine's start already
// obeys the console level and finds no files from an earlier run. A failed removal throws here.
std::filesystem::path FreshFolder(const BenchEngine::Options& options) {
    ty::Log::SetConsoleLevel(options.consoleLevel);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / options.folder;
    std::filesystem::remove_all(folder);
    return folder;
}

}  // namespace

BenchEngine::BenchEngine(const Options& options) : folder_(FreshFolder(options)) {
    ty::EngineOptions engineOptions;
    engineOptions.dataFolder = options.dataInSubfolder ? folder_ / "data" : folder_;
    engineOptions.seed = options.seed;
    engine_ = std::make_unique<ty::Engine>(engineOptions);
}

BenchEngine::~BenchEngine() {
    // The engine must end before its folder goes; as a member it would otherwise outlive this
    // body. The error code keeps a failed removal from throwing out of the destructor.
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void BenchEngine::OpenScene(std::string_view name) {
    content::RegisterScenes();
    engine_->GetScenes().LoadNow(engine_->GetScenes().IndexOf(name));
}

void BenchEngine::OpenScene(int index) {
    content::RegisterScenes();
    engine_->GetScenes().LoadNow(index);
}

void BenchEngine::OpenCourse() {
    OpenScene(content::kCourseSceneName);
}

void BenchEngine::RunFrames(int frames, float delta) {
    for (int i = 0; i < frames; ++i)
        engine_->Frame(delta);
}

void RunFramesCountingAllocations(benchmark::State& state, ty::Engine& engine, int warmUpFrames) {
    for (int i = 0; i < warmUpFrames; ++i)
        engine.Frame(kBenchFrame);
    const MeasuredFrames measured =
        MeasureFrames(state, [&engine](InstructionWindow&) { engine.Frame(kBenchFrame); });
    state.counters["allocs_per_frame"] = measured.AllocationsPerFrame();
}

}  // namespace ty::bench
