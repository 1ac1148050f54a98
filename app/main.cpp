// tumbleyard: the game's executable — a window by default, or a headless run.
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "content/Autoplay.h"
#include "content/AutoplayProgress.h"
#include "content/AutoplayRecorder.h"
#include "content/AutoplayReport.h"
#include "content/BuildList.h"
#include "content/CourseLoader.h"
#include "content/DemoCourse.h"
#include "content/EconomyPlot.h"
#include "content/RunMonitor.h"
#include "content/ServiceSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/SceneGraphics.h"

namespace {

// A headless run longer than this (about eleven days of game time) is a typing slip, not a plan.
constexpr double kMostSeconds = 1.0e6;
// An autoplay of more than a week of game time is a slip too.
constexpr double kMostAutoplayMinutes = 7.0 * 24.0 * 60.0;
// Exit code of an autoplay run that broke a soak rule (2 is a bad command line, 1 a file not written).
constexpr int kSoakRuleBroken = 3;

// "540x960" → {540, 960}; nullopt when it does not read as two positive sizes.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    // A fourth conversion that succeeds means text is left over after the height, so exactly three
    // is the only good count: "540x960" gives 3, "540x960p" gives 4 and "540x" gives 2.
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w <= 0 ||
        h <= 0)
        return std::nullopt;
    return std::make_pair(w, h);
}

// Loads the scene named on the command line, or the first of the build list.
bool LoadStartScene(ty::Engine& engine, const std::string& name) {
    ty::SceneList& scenes = engine.GetScenes();
    // Without a name the index is 0, or -1 for an empty build list. That -1 passes the check
    // below, nothing is loaded and the function still returns true; only a name that is not in the
    // list is a failure.
    int index = name.empty() ? (scenes.Count() > 0 ? 0 : -1) : scenes.IndexOf(name);
    if (!name.empty() && index < 0) {
        std::string known;
        for (int i = 0; i < scenes.Count(); ++i)
            known += (i ? ", " : "") + scenes.NameOf(i);
        ty::Log::Error("--scene '{}' is not in the build list (known: {})", name, known);
        return false;
    }
    // A course named by hand stays open: its loader would otherwise move to the stored level's course.
    if (!name.empty() && index >= 0)
        content::StoreLevelForCourseScene(index);
    if (index >= 0)
        scenes.LoadNow(index);
    return true;
}

}  // namespace

// The command line is checked in full before the engine exists, so a refused value returns 2 with
// nothing started. A window run then returns from its own block, while a headless run, asked for
// or fallen back to, goes on to the summary, the soak rules, the plot and the report, which settle
// the exit code between them.
int main(int argc, char** argv) {
    CLI::App cli{"Tumbleyard"};
    bool headless = false;
    double seconds = 60.0;
    uint64_t seed = 1;
    std::string dataDir, windowSize = "540x960", sceneName, screenshot, reportFile, demoCourse, services;
    double screenshotAt = 0.0;
    // -1 stands for no frame limit; from 0 up the count also replaces the time limit of a headless
    // run.
    int64_t frames = -1;
    bool stats = false;
    bool autoplay = false;
    double minutes = 0.0;
    std::string plotFile;
    // 0 marks the option as not given. It lies outside the accepted range of 0.25 to 1, so no
    // value from the command line can be mistaken for it.
    float renderScale = 0.0f;
    std::string shadows;
    cli.add_flag("--headless", headless, "run without a window");
    cli.add_option("--seconds", seconds, "game seconds to run headless");
    cli.add_flag("--autoplay", autoplay,
                 "the game plays itself from the start scene through the same widgets a player presses");
    cli.add_option("--minutes", minutes, "game minutes to run headless (instead of --seconds)");
    cli.add_option("--plot", plotFile, "with --autoplay: draw the run's economy into this SVG file");
    cli.add_option("--seed", seed, "seed of the game's random source");
    cli.add_option("--data-dir", dataDir, "the persistent data folder");
    cli.add_option("--window", windowSize, "window size in screen points, WxH (default 540x960)");
    cli.add_option("--scene", sceneName,
                   "scene to open (default: the start scene, the first of the build list)");
    cli.add_option("--screenshot", screenshot, "write the window as a PNG at --at seconds, then quit");
    cli.add_option("--at", screenshotAt, "game time of the screenshot in seconds")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--frames", frames, "stop after this many frames");
    cli.add_option("--report", reportFile, "headless: also write the run's summary to this file as JSON");
    cli.add_option("--demo-course", demoCourse,
                   "build the first course from this fixed hazard arrangement (like data/demo-course.json) "
                   "instead of the player's own course");
    cli.add_option("--services", services,
                   "settings of the outside services, such as the consent step's look-up addresses (default "
                   "data/services.json)");
    cli.add_option("--render-scale", renderScale,
                   "draw the 3D scene at this share of the window's size, 0.25-1 (default: picked from the "
                   "frame times)")
        ->check(CLI::Range(0.25f, 1.0f));
    cli.add_option("--shadows", shadows,
                   "shadow quality: low, medium or high (default: follows the render scale)")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    cli.add_flag("--stats", stats, "print frames per second and CPU time per frame as the last line");
    // The macro returns from main by itself after --help or a parse error, so the code below sees
    // only a command line that CLI11 accepted.
    CLI11_PARSE(cli, argc, argv);

    // CLI11's range check lets NaN through.
    if (renderScale != 0.0f && !(renderScale >= 0.25f && renderScale <= 1.0f)) {
        std::fprintf(stderr, "--render-scale must be a number from 0.25 to 1\n");
        return 2;
    }
    // NaN, infinities and negatives would compare so that the run never ends.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kMostSeconds) {
        std::fprintf(stderr, "--seconds %g is not a number of game seconds from 0 to %.0f\n", seconds,
                     kMostSeconds);
        return 2;
    }
    // The count tells "--minutes 0", which is refused, from an option left out, whose variable
    // holds the same 0.
    if (cli.count("--minutes") > 0) {
        if (!std::isfinite(minutes) || minutes <= 0.0 || minutes > kMostAutoplayMinutes) {
            std::fprintf(stderr,
                         "--minutes %g is not a number of game minutes above 0 and up to %.0f (a week)\n",
                         minutes, kMostAutoplayMinutes);
            return 2;
        }
        // From here on only seconds counts, so --minutes wins when both options are given: 10
        // minutes become 600 seconds. The longest run allowed, 10080 minutes, is 604800 seconds
        // and stays below kMostSeconds, so the check above need not run again.
        seconds = minutes * 60.0;
    }
    if (!plotFile.empty() && !autoplay) {
        std::fprintf(stderr, "--plot draws an autoplay run; add --autoplay\n");
        return 2;
    }
    // An empty name is turned into nullopt further down, which picks the default folder. Without
    // this check a script whose folder variable is empty would quietly run on the player's usual
    // data.
    if (cli.count("--data-dir") > 0 && dataDir.empty()) {
        std::fprintf(stderr,
                     "--data-dir is empty; name a folder, or leave the option out for the default one\n");
        return 2;
    }

    // The size is checked for a headless run too, though only the window branch uses it.
    auto size = ParseWindowSize(windowSize);
    if (!size) {
        std::fprintf(stderr, "--window '%s' is not WxH with two positive numbers (like 540x960)\n",
                     windowSize.c_str());
        return 2;
    }

    // Both files are named before the first scene is loaded; keep these calls ahead of
    // LoadStartScene.
    if (!demoCourse.empty())
        content::UseDemoCourseFile(demoCourse);
    if (!services.empty())
        content::UseServiceSettingsFile(services);

    // Before the engine exists, so a stop at any moment of a headless run finds the handlers; the window
    // loop leaves the signals to SDL.
    if (headless)
        ty::StopSignals::Install();

    ty::EngineOptions options;
    options.dataFolder =
        ty::Files::ResolveDataFolder(dataDir.empty() ? std::nullopt : std::optional<std::string>(dataDir));
    // The same seed goes to the engine, the autoplay and the report, so the report names the seed
    // the run was played with.
    options.seed = seed;
    ty::Engine engine(options);
    engine.AddSystem<ty::SceneGraphics>();
    content::RegisterScenes();

    // This branch returns in each case but one: when no window opens and no screenshot was asked
    // for, control falls out of it and the same engine runs headless.
    if (!headless) {
        ty::WindowLoop window(engine);
        ty::WindowOptions windowOptions;
        windowOptions.width = size->first;
        windowOptions.height = size->second;
        windowOptions.screenshotFile = screenshot;
        windowOptions.screenshotAtSeconds = screenshotAt;
        windowOptions.maxFrames = frames;
        windowOptions.renderScale = renderScale;
        if (!shadows.empty())
            windowOptions.shadows = ty::ShadowQualityNamed(shadows);
        // The scene is loaded only once the window is open. When opening fails no scene has been
        // loaded yet, so the LoadStartScene call of the headless path below is still the first and
        // only one.
        if (window.Open(windowOptions)) {
            if (!LoadStartScene(engine, sceneName))
                return 2;
            // The autoplay starts after the scene is loaded, in the same order as in the headless
            // path. No recorder is started here, so the soak rules and their exit code belong to
            // headless runs.
            if (autoplay)
                content::StartAutoplay(seed);
            auto result = window.Run();
            // The run may end before the time given by --at, for instance by --frames, so a
            // missing picture is reported through the exit code as well.
            if (!screenshot.empty() && !result.screenshotWritten) {
                std::fprintf(stderr, "no screenshot was written (see the log)\n");
                return 1;
            }
            if (stats)
                std::printf(
                    "stats: %.1f fps over %lld frames; cpu ms per frame: update %.2f, render submission %.2f "
                    "(gl finish and present %.2f); ms per frame over the last %zu: thread cpu median %.2f "
                    "p99 %.2f, wall median %.2f p99 %.2f; render scale %.2f (%s), shadows %s\n",
                    result.FramesPerSecond(), static_cast<long long>(result.frames),
                    result.updateMilliseconds, result.renderMilliseconds, result.swapMilliseconds,
                    result.sampledFrames, result.cpuMedianMilliseconds, result.cpuP99Milliseconds,
                    result.wallMedianMilliseconds, result.wallP99Milliseconds, double(result.renderScale),
                    result.renderScalePicked ? "picked" : "set by hand", ty::NameOf(result.shadows));
            return 0;
        }
        // A headless run draws no picture, so falling back would end with success and no file; a
        // requested screenshot ends the program here instead.
        if (!screenshot.empty()) {
            std::fprintf(stderr, "no window, so no screenshot (see the log)\n");
            return 1;
        }
        ty::Log::Warning("no window could be opened; running headless instead");
        // The handlers were skipped above because a window was expected. The headless loop that
        // now follows needs them for a stop to end the run in order.
        ty::StopSignals::Install();
    }

    if (!LoadStartScene(engine, sceneName))
        return 2;
    // Stays null without --autoplay; the closing part of main tests it to decide whether there is
    // a soak verdict, a plot and an extended report. The recorder is not owned here.
    content::AutoplayRecorder* recorder = nullptr;
    if (autoplay) {
        content::StartAutoplay(seed);
        recorder = &content::StartAutoplayRecorder(seconds);
    }
    ty::HeadlessLoop loop(engine);
    ty::HeadlessRunLimits limits;
    // Only one limit is in force at a time: --frames 100 gives -1 seconds and 100 frames, while
    // the defaults give 60 seconds and -1 frames.
    limits.maxSeconds = frames >= 0 ? -1.0 : seconds;
    limits.maxFrames = frames;
    content::AutoplayProgress progress(stderr, ::isatty(STDERR_FILENO) == 1, seconds / 60.0);
    const auto wallStart = std::chrono::steady_clock::now();
    // The clock's reading is kept so that progress counts from the start of the loop, whatever the
    // clock showed by then.
    const double gameStart = engine.GetClock().gameNow;
    // Stays empty without --autoplay. The function set below holds references to locals of main,
    // which is sound because they all outlive loop.Run.
    std::function<void(int64_t)> beforeFrame;
    if (autoplay)
        beforeFrame = [&](int64_t frame) {
            // A look at the clock every few frames is enough for a line written a few times a second.
            if (frame % 30 != 0)
                return;
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            const double game = engine.GetClock().gameNow - gameStart;
            if (!progress.Due(game, wall))
                return;
            // The recorder may have no sample yet in the first moments, and back() on an empty
            // list is undefined, so level 0 is shown until then.
            const int level = recorder->Samples().empty() ? 0 : recorder->Samples().back().courseLevel;
            progress.Print(game, wall, ty::Scenes::ActiveName() + " (level " + std::to_string(level) + ")");
        };
    auto result = loop.Run(limits, beforeFrame);
    // The progress line is closed before the results are printed, so that they do not run into it
    // on a terminal.
    progress.Close();
    // A run that ends at its limit ends the application as a quit would, so the course save, the
    // leaderboard and the analytics file keep what the run earned.
    if (!result.quit)
        engine.Quit();
    content::RunSummary summary;
    // Looked up after the quit, and null when no course is open. The summary then keeps its
    // default values apart from the four figures set below.
    content::RunMonitor* monitor = content::RunMonitor::Find();
    if (monitor)
        summary = monitor->Summary();
    // These four come from the loop and the engine's clock with or without a monitor, so they
    // describe the whole run.
    summary.frames = result.frames;
    summary.fixedSteps = engine.GetClock().physicsStepIndex;
    summary.gameSeconds = result.gameSeconds;
    summary.wallSeconds = result.wallSeconds;
    if (monitor)
        std::printf("%s\n", summary.ToText().c_str());
    else
        std::printf("frames %lld, game seconds %.2f, wall seconds %.3f\n",
                    static_cast<long long>(result.frames), result.gameSeconds, result.wallSeconds);
    int exitCode = 0;
    // An empty text means there is nothing to report. It stays empty only when there is neither a
    // monitor nor a recorder, as the autoplay block below fills it in any case.
    std::string report = monitor ? summary.ToJson() : std::string();
    if (recorder) {
        // The quit above wrote the course's last save: read it back too.
        recorder->Finish();
        const double gameMinutes = result.gameSeconds / 60.0;
        const content::SoakVerdict verdict =
            content::CheckSoakRules(content::SoakFiguresOf(*recorder, gameMinutes));
        std::printf(
            "%s\n",
            content::AutoplayClosingLine(*recorder, verdict, gameMinutes, result.wallSeconds).c_str());
        // Without a course open at the end there is no run monitor; the report still holds the run's keys.
        report = content::AddAutoplayToReport(report.empty() ? summary.ToJson() : report, *recorder, verdict,
                                              seed, gameMinutes);
        if (!plotFile.empty()) {
            char title[160];
            std::snprintf(title, sizeof title, "Tumbleyard autoplay, seed %llu, %.1f game minutes",
                          static_cast<unsigned long long>(seed), gameMinutes);
            if (!ty::Files::WriteTextAtomic(
                    plotFile, content::EconomyPlotSvg(recorder->Samples(),
                                                      content::CourseChangesOf(*recorder), title))) {
                std::fprintf(stderr, "the plot could not be written to '%s' (see the log)\n",
                             plotFile.c_str());
                // A plot that cannot be written does not end the program: the verdict and the
                // report still follow.
                exitCode = 1;
            }
        }
        // A file error outranks a broken rule: 3 is set only while the code is still 0, and a
        // report that fails to be written later replaces it with 1.
        if (!verdict.Held())
            exitCode = exitCode ? exitCode : kSoakRuleBroken;
    }
    if (!reportFile.empty()) {
        // A scene without a monitor is only warned about and leaves the exit code alone, unlike a
        // write that fails.
        if (report.empty())
            ty::Log::Warning("--report: scene '{}' has no run monitor; no report written", sceneName);
        else if (!ty::Files::WriteTextAtomic(reportFile, report)) {
            std::fprintf(stderr, "the report could not be written to '%s' (see the log)\n",
                         reportFile.c_str());
            exitCode = 1;
        }
    }
    // The frame count is a divisor below, hence the test. For example, 3600 frames in 1.8 wall
    // seconds print 2000.0 frames per second and 0.500 ms per frame.
    if (stats && result.frames > 0)
        std::printf(
            "stats: headless %.1f frames per second; cpu ms per frame: update %.3f, render submission 0\n",
            result.wallSeconds > 0 ? double(result.frames) / result.wallSeconds : 0.0,
            result.wallSeconds * 1000.0 / double(result.frames));
    return exitCode;
}
