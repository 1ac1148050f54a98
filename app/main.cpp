// tumbleyard: the game's executable — a window by default, or a headless run.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessLoop.h"

int main(int argc, char** argv) {
    CLI::App cli{"Tumbleyard"};
    bool headless = false;
    double seconds = 60.0;
    uint64_t seed = 1;
    std::string dataDir;
    cli.add_flag("--headless", headless, "run without a window");
    cli.add_option("--seconds", seconds, "game seconds to run headless");
    cli.add_option("--seed", seed, "seed of the game's random source");
    cli.add_option("--data-dir", dataDir, "the persistent data folder");
    CLI11_PARSE(cli, argc, argv);

    ty::EngineOptions options;
    options.dataFolder =
        ty::Files::ResolveDataFolder(dataDir.empty() ? std::nullopt : std::optional<std::string>(dataDir));
    options.seed = seed;
    ty::Engine engine(options);

    ty::HeadlessLoop loop(engine);
    ty::HeadlessRunLimits limits;
    limits.maxSeconds = seconds;
    auto result = loop.Run(limits);
    std::printf("frames %lld, game seconds %.2f, wall seconds %.3f\n", static_cast<long long>(result.frames),
                result.gameSeconds, result.wallSeconds);
    return 0;
}
