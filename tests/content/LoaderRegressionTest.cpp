// Every input kept because it crashed a loader (tests/fuzz/regressions/<target>/, the target's name as the
// fuzz targets have it) goes through the same loader here: the game must go on and say in the log that it
// refused the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/CourseLayers.h"
#include "content/DemoCourse.h"
#include "content/GameSystems.h"
#include "content/HazardTemplates.h"
#include "content/ObstacleCatalogueFile.h"
#include "content/ServiceSettings.h"
#include "engine/core/Files.h"
#include "engine/services/LocalGamesService.h"
#include "game/Course/ObstacleCatalogue.h"
#include "game/Course/ObstacleTemplates.h"
#include "support/EngineTest.h"

namespace content {
namespace {

// Goes up one level from the game's data folder: a data folder of /x/data gives
// /x/tests/fuzz/regressions. The macro must not end in a slash, since parent_path would then strip
// just the slash and stay inside the data folder.
std::filesystem::path RegressionsFolder() {
    return std::filesystem::path(TUMBLEYARD_GAME_DATA_DIR).parent_path() / "tests" / "fuzz" / "regressions";
}

struct Regression {
    std::string target;  // the fuzz target's name, which is its folder
    std::filesystem::path file;
};

// GoogleTest finds this by argument lookup, so a failing case is shown by its path and not as a
// dump of the struct's bytes.
void PrintTo(const Regression& regression, std::ostream* out) {
    *out << regression.file.string();
}

// Runs while the tests are being registered, before an engine exists. A missing folder sets the
// error code and gives an end iterator, so the result is an empty list and not an exception.
std::vector<Regression> AllRegressions() {
    std::vector<Regression> found;
    std::error_code ec;
    for (const auto& target : std::filesystem::directory_iterator(RegressionsFolder(), ec)) {
        if (!target.is_directory())
            continue;
        for (const auto& file : std::filesystem::directory_iterator(target.path(), ec)) {
            if (file.is_regular_file() && file.path().filename().string().front() != '.')
                found.push_back({target.path().filename().string(), file.path()});
        }
    }
    // Directory order is unspecified; sorting keeps the order of the cases the same from run to
    // run.
    std::sort(found.begin(), found.end(),
              [](const Regression& a, const Regression& b) { return a.file < b.file; });
    return found;
}

// GoogleTest takes letters, digits and underscores in a case name, so "demo_course" with
// "crash-1.json" becomes "demo_course_crash_1_json". Names must also be unique: "a-b" and "a.b" in
// one folder would both end in "a_b" and stop the test program.
std::string CaseName(const ::testing::TestParamInfo<Regression>& info) {
    std::string name = info.param.target + "_" + info.param.file.filename().string();
    for (char& c : name) {
        // A byte of a non-ASCII file name may be negative as a char, which isalnum does not accept
        // without the cast.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

class LoaderRegressionTest : public ty::testing::EngineTest,
                             public ::testing::WithParamInterface<Regression> {
  protected:
    // Copies the regression into the data folder, as a loader would meet it in the game.
    std::filesystem::path Install(const std::filesystem::path& into) {
        const std::optional<std::string> bytes = ty::Files::ReadText(GetParam().file);
        EXPECT_TRUE(bytes) << GetParam().file;
        std::filesystem::create_directories(into.parent_path());
        EXPECT_TRUE(ty::Files::WriteTextAtomic(into, bytes.value_or("")));
        return into;
    }
    // Loads the game's templates in a scene and runs `load` inside it.
    void InCourseScene(const std::function<void(KestroGames::Tumbleyard::ObstacleTemplates&)>& load) {
        // The templates live on the builder's stack, so `load` must not keep a reference to them
        // after it returns.
        LoadScene([&load] {
            InstallGameSystems(ty::Engine::Current());
            DefineCourseLayers();
            KestroGames::Tumbleyard::ObstacleTemplates templates;
            RegisterHazardTemplates(templates);
            load(templates);
        });
    }
    int Refusals() const {
        const auto& entries = log_->Entries();
        return int(std::count_if(entries.begin(), entries.end(),
                                 [](const auto& e) { return e.level >= ty::LogLevel::Warning; }));
    }
};

// The folder's name picks the loader, so a new fuzz target needs a branch of its own here; without
// one its files fail the test. Reaching the last check at all shows that the loader did not crash.
TEST_P(LoaderRegressionTest, TheLoaderRefusesTheInputAndTheGameGoesOn) {
    const std::string& target = GetParam().target;
    if (target == "obstacle_catalogue") {
        const auto file = Install(DataFolder() / "obstacles.json");
        InCourseScene(
            [&](auto& templates) { KestroGames::Tumbleyard::ObstacleCatalogue::Load(file, templates); });
    } else if (target == "demo_course") {
        UseDemoCourseFile(Install(DataFolder() / "demo-course.json"));
        InCourseScene([](auto& templates) {
            LoadObstacleCatalogue(templates);
            PlaceDemoCourse(nullptr);
        });
        // The path is set outside the engine fixture's scene, so it is emptied again before later
        // tests place a course. The frames after it let the scene run with whatever was placed.
        UseDemoCourseFile({});
        RunFrames(2);
    } else if (target == "service_settings") {
        LoadServiceSettings(Install(DataFolder() / "services.json"));
    } else if (target == "leaderboard_file") {
        ty::LocalGamesServiceOptions options;
        options.folder = DataFolder() / "leaderboards";
        ty::LocalGamesService service(options);
        // The service names the board's file, so it has to be built before the input can be put in
        // place; the read comes after that.
        Install(service.BoardFile("best"));
        service.ReadBoard("best");
    } else {
        FAIL() << "no loader for the fuzz target '" << target << "'";
    }
    EXPECT_GT(Refusals(), 0) << GetParam().file << " was taken without a word";
}

INSTANTIATE_TEST_SUITE_P(FuzzFindings, LoaderRegressionTest, ::testing::ValuesIn(AllRegressions()), CaseName);
// With no regression files the suite has no cases, which GoogleTest would otherwise report as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LoaderRegressionTest);

}  // namespace
}  // namespace content
