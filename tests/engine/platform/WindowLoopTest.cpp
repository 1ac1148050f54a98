// Starts the real game executable in a window on a virtual X display, lets it render the showcase and
// checks the screenshot's pixels at places whose world positions the scene publishes.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "content/ShowcaseScene.h"
#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using content::ShowcaseLayout;

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0;
}

using RunResult = ty::testing::CommandResult;

// Runs the game under its own virtual display. The GL driver and the desktop bus are unloaded at exit and
// leave blocks the leak checker cannot name, so leak checking is off for this child only (our own code's
// leaks are caught by the headless tests).
RunResult RunGame(const std::string& arguments) {
    // Tests run side by side, and `xvfb-run -a` alone starts every search for a free display at 99: two
    // runs can pick the same number and one fails. Each process starts its search somewhere else.
    const int firstDisplay = 100 + int(::getpid() % 5000);
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(firstDisplay) +
                                " -s '-screen 0 1280x1024x24' '" + std::string(TUMBLEYARD_APP_PATH) + "' " +
                                arguments + " 2>&1";
    // xvfb-run itself can fail around the game (a display taken in the same instant, or its temporary
    // folder not yet free when it cleans up); that says nothing about the game, so such a run is tried again.
    ty::testing::CommandResult run;
    for (int attempt = 0; attempt < 3; ++attempt) {
        run = ty::testing::RunCommand(command);
        if (run.output.find("xvfb-run: error:") == std::string::npos)
            break;
    }
    return run;
}

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    glm::vec3 At(glm::vec2 p) const {
        const int x = int(p.x), y = int(p.y);
        const unsigned char* c = pixels.get() + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return glm::vec3(c[0], c[1], c[2]) / 255.0f;
    }
    // The average over a small square, so a single noisy pixel does not decide.
    glm::vec3 Around(glm::vec2 p, int radius = 3) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx, ++n)
                sum += At(p + glm::vec2(float(dx), float(dy)));
        }
        return sum / float(n);
    }
};

// Where a world point lands in the picture (rows from the top), with the showcase camera's view.
glm::vec2 PixelOf(glm::vec3 world, int width, int height) {
    const glm::vec3 eye = ShowcaseLayout::CameraPosition();
    const glm::mat4 view = glm::lookAt(eye, ShowcaseLayout::CameraTarget(), glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspective(glm::radians(ShowcaseLayout::kCameraFieldOfView),
                                                  float(width) / float(height), 0.1f, 300.0f);
    glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(width), (0.5f - ndc.y * 0.5f) * float(height)};
}

float Brightness(glm::vec3 c) {
    return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

class WindowLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveXvfb())
            GTEST_SKIP()
                << "Xvfb (xvfb-run) is not installed, so no window can be opened; run scripts/setup.sh";
        folder_ = fs::temp_directory_path() / ("tumbleyard-window-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path folder_;
};

// The same checks with the 3D scene at full size and drawn at half size (with low shadows) and stretched:
// the scaled scene must still show its light and shadow, and the interface keeps its exact colours.
class WindowScreenshotTest : public WindowLoopTest, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(RenderScales, WindowScreenshotTest, ::testing::Values("1", "0.5"),
                         [](const auto& param) {
                             return std::string(param.param[0] == '1' ? "Full" : "Half");
                         });

TEST_P(WindowScreenshotTest, ShowcaseScreenshotShowsSkyLightShadowPictureAndWidgets) {
    const fs::path shot = folder_ / "showcase.png";
    RunResult run = RunGame("--scene showcase --render-scale " + std::string(GetParam()) + " --screenshot '" +
                            shot.string() + "' --at 1.5 --data-dir '" + (folder_ / "data").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(fs::exists(shot)) << run.output;
    EXPECT_FALSE(fs::exists(shot.string() + ".partial"));

    Picture picture;
    int channels = 0;
    picture.pixels.reset(stbi_load(shot.c_str(), &picture.width, &picture.height, &channels, 4));
    ASSERT_TRUE(picture.pixels) << "the screenshot does not read as a PNG";
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);
    const int w = picture.width, h = picture.height;

    // The clear colour fills the sky above the scene.
    const glm::vec3 sky = picture.At({6, 60});
    const glm::vec4 expected = ShowcaseLayout::SkyColor();
    EXPECT_NEAR(sky.x, expected.x, 2.0f / 255.0f);
    EXPECT_NEAR(sky.y, expected.y, 2.0f / 255.0f);
    EXPECT_NEAR(sky.z, expected.z, 2.0f / 255.0f);

    // Two boxes of one material with the same face towards the camera: the one under the slab is in the
    // sun's shadow and clearly darker, but still lit by the ambient light.
    const glm::vec3 lit = picture.Around(PixelOf(ShowcaseLayout::LitBoxFace(), w, h));
    const glm::vec3 shaded = picture.Around(PixelOf(ShowcaseLayout::ShadedBoxFace(), w, h));
    EXPECT_GT(Brightness(lit), 0.6f) << "lit face " << lit.x << " " << lit.y << " " << lit.z;
    EXPECT_GT(Brightness(lit), Brightness(shaded) * 1.4f)
        << "lit " << Brightness(lit) << " versus shaded " << Brightness(shaded);
    EXPECT_GT(Brightness(shaded), 0.15f) << "ambient light keeps shadows from going black";

    // The easel shows the picture rendered offscreen from the saw template: its dark hub in the middle on
    // a cream background.
    const glm::vec2 easel = PixelOf(ShowcaseLayout::PictureCentre(), w, h);
    EXPECT_LT(Brightness(picture.Around(easel, 2)), 0.35f);
    const glm::vec3 corner =
        picture.Around(PixelOf(ShowcaseLayout::PictureCentre() + glm::vec3(0, 0.4f, 0.4f), w, h), 1);
    EXPECT_GT(Brightness(corner), 0.85f);

    // The interface is drawn over the scene: the button's colour at its place (left of its label), the
    // panel's around it.
    const glm::vec2 button = ShowcaseLayout::ButtonScreenFraction() - glm::vec2(130.0f / 1080.0f, 0.0f);
    const glm::vec3 buttonColor = picture.Around({button.x * float(w), (1.0f - button.y) * float(h)}, 2);
    const glm::vec4 expectedButton = ShowcaseLayout::ButtonColor();
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(buttonColor[k], expectedButton[k], 3.0f / 255.0f) << "button channel " << k;
    const glm::vec3 panel = picture.Around({4.0f, float(h) - 6.0f}, 2);
    EXPECT_LT(Brightness(panel), 0.2f) << "the dark panel covers the bottom of the screen";
}

TEST_F(WindowLoopTest, FramesAndStatsEndWithTheFigures) {
    struct Case {
        const char* options;
        const char* scale;  // how the line must end
    };
    // Left to itself the scale may already have stepped down on a slow machine; only who chose it is sure.
    for (const Case& c :
         {Case{"", "(picked), shadows "},
          Case{"--render-scale 0.5", "render scale 0.50 (set by hand), shadows low"},
          Case{"--render-scale 0.5 --shadows medium", "render scale 0.50 (set by hand), shadows medium"}}) {
        RunResult run = RunGame("--scene showcase --window 270x480 --frames 20 --stats " +
                                std::string(c.options) + " --data-dir '" + (folder_ / "data").string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const size_t last = run.output.find_last_of('\n', run.output.size() - 2);
        const std::string lastLine = run.output.substr(last == std::string::npos ? 0 : last + 1);
        double fps = 0, update = 0, render = 0, present = 0, cpuMedian = 0, cpuP99 = 0, wallMedian = 0,
               wallP99 = 0;
        long long frames = 0, sampled = 0;
        ASSERT_EQ(std::sscanf(lastLine.c_str(),
                              "stats: %lf fps over %lld frames; cpu ms per frame: update %lf, render "
                              "submission %lf (gl finish and present %lf); ms per frame over the last %lld: "
                              "thread cpu median %lf p99 %lf, wall median %lf p99 %lf;",
                              &fps, &frames, &update, &render, &present, &sampled, &cpuMedian, &cpuP99,
                              &wallMedian, &wallP99),
                  10)
            << lastLine;
        EXPECT_EQ(frames, 20);
        EXPECT_EQ(sampled, 20);
        EXPECT_GT(fps, 0.0);
        EXPECT_GT(render, 0.0);
        EXPECT_GT(cpuMedian, 0.0);
        EXPECT_LE(cpuMedian, cpuP99);
        EXPECT_LE(wallMedian, wallP99);
        // A frame's thread CPU time is spent inside its wall time.
        EXPECT_LE(cpuMedian, wallP99);
        EXPECT_NE(lastLine.find(c.scale), std::string::npos) << lastLine;
    }
}

TEST_F(WindowLoopTest, RenderScalesOutsideAQuarterToOneAreRefused) {
    for (const char* scale : {"2", "0.1", "0", "nan"}) {
        RunResult run = RunGame(std::string("--render-scale ") + scale + " --frames 1 --data-dir '" +
                                (folder_ / "data").string() + "'");
        EXPECT_NE(run.exitCode, 0) << scale << ": " << run.output;
        EXPECT_NE(run.output.find("--render-scale"), std::string::npos) << scale << ": " << run.output;
        EXPECT_EQ(run.output.find("loaded"), std::string::npos) << scale << ": no scene may open";
    }
}

TEST_F(WindowLoopTest, UnknownSceneIsRefusedWithTheKnownNames) {
    RunResult run = RunGame("--scene nowhere --frames 1 --data-dir '" + (folder_ / "data").string() + "'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--scene 'nowhere' is not in the build list (known: start, course, course1, "
                              "course2, course3, course4, showcase"),
              std::string::npos)
        << run.output;
}

}  // namespace
