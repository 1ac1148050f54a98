#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ty {
namespace {

EngineOptions Options(const char* name) {
    EngineOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() / name;
    return options;
}

TEST(EngineLifetimeTest, NestedEnginesEndInReverseOrder) {
    auto outer = std::make_unique<Engine>(Options("tumbleyard-engine-outer"));
    {
        Engine inner(Options("tumbleyard-engine-inner"));
        EXPECT_EQ(&Engine::Current(), &inner);
    }
    EXPECT_EQ(&Engine::Current(), outer.get());
}

// Ending an engine while a later one is still current would leave the later one handing back a freed
// engine as current when it ends.
TEST(EngineLifetimeTest, AnEngineEndedOutOfOrderFailsLoudly) {
    LogCapture log;
    auto first = std::make_unique<Engine>(Options("tumbleyard-engine-first"));
    auto second = std::make_unique<Engine>(Options("tumbleyard-engine-second"));
    EXPECT_DEBUG_DEATH(first.reset(), "out of order");
#ifdef NDEBUG
    EXPECT_TRUE(log.Contains("out of order"));
    EXPECT_EQ(&Engine::Current(), second.get()) << "the later engine stays current";
    second.reset();
    EXPECT_FALSE(Engine::HasCurrent()) << "and hands back what was current before the first one";
#endif
}

}  // namespace
}  // namespace ty
