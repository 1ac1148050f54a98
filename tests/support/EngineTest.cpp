/*
 * Gives a test its own engine over an empty temporary folder and advances it frame by frame. SetUp
 * has to come first, because the other methods use the engine it makes. Restart swaps the engine
 * but keeps the folder and the log capture, so what was written before it can be read back after
 * it.
 */
#include "support/EngineTest.h"

#include <unistd.h>
#include <atomic>

#include "engine/core/Scenes.h"

namespace ty::testing {

namespace {
std::atomic<int> folderSerial{0};
}

void EngineTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        // A slash, as in the names of parameterised tests, would split the folder name into nested
        // directories.
        if (c == '/')
            c = '_';
    }
    dataFolder_ =
        std::filesystem::temp_directory_path() /
        ("tumbleyard-test-" + std::to_string(getpid()) + "-" + std::to_string(folderSerial++) + "-" + name);
    // Process ids get reused, so a folder left by an earlier run could otherwise bring old files
    // into this test.
    std::filesystem::remove_all(dataFolder_);
    std::filesystem::create_directories(dataFolder_);
    log_ = std::make_unique<LogCapture>();
    EngineOptions options;
    options.dataFolder = dataFolder_;
    options.seed = 12345;
    engine_ = std::make_unique<Engine>(options);
    AddSystems(*engine_);
}

void EngineTest::TearDown() {
    engine_.reset();
    log_.reset();
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(dataFolder_, ec);
}

void EngineTest::Restart() {
    // Assigning alone would build the new engine while the old one still lived on the same folder.
    engine_.reset();
    EngineOptions options;
    options.dataFolder = dataFolder_;
    options.seed = 12345;
    engine_ = std::make_unique<Engine>(options);
    AddSystems(*engine_);
}

void EngineTest::RunFrames(int count, float frameSeconds) {
    for (int i = 0; i < count; ++i)
        engine_->Frame(frameSeconds);
}

void EngineTest::RunSeconds(double seconds, float frameSeconds) {
    const double end = engine_->GetClock().gameNow + seconds;
    do {
        engine_->Frame(frameSeconds);
    } while (engine_->GetClock().gameNow < end - 1e-9);
}

void EngineTest::RunPhysicsSteps(int count, float frameSeconds) {
    const uint64_t end = engine_->GetClock().physicsStepIndex + uint64_t(count);
    while (engine_->GetClock().physicsStepIndex < end)
        engine_->Frame(frameSeconds);
}

int EngineTest::LoadScene(std::function<void()> build, std::string name) {
    int index = engine_->GetScenes().Register(std::move(name), std::move(build));
    engine_->GetScenes().LoadNow(index);
    return index;
}

}  // namespace ty::testing
