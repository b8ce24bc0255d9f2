// Opens the real window under a virtual X server with Mesa's software renderer, runs the demo
// scene for a few frames and checks the screenshot it saved.
#include "engine/engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Sky.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "support/WindowRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoScene = "Scenes/Demo/RenderDemo";

using testing_support::HaveXvfbRun;
using testing_support::ReadAll;

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    // x from the left, y from the bottom, as the engine counts.
    glm::ivec3 At(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// Where the demo's objects should appear, worked out from the same scene file headless.
struct Expected {
    glm::ivec2 redBoxPixel;
    glm::ivec3 skyTopColor;
    std::array<glm::vec2, 4> labelCorners;   // the coloured label, screen pixels
    glm::vec2 buttonLeftPixel;               // inside the button, left of its text
    glm::ivec3 buttonColor;
};

Expected ExpectedFromScene(glm::ivec2 screen) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    options.platform = std::make_unique<engine::HeadlessPlatform>(screen);
    engine::Engine engine(std::move(options));
    engine.Scenes().LoadAsync(kDemoScene, engine::LoadSceneMode::Single);
    engine.RunFrame();
    engine::Camera* camera = engine::Camera::Main();
    engine::SceneObject* box = engine.Scenes().FindByName("RedBox");
    auto* sky = engine.Scenes().FindFirst<engine::Sky>();
    if (camera == nullptr || box == nullptr || sky == nullptr) return {};
    glm::vec3 boxOnScreen = camera->WorldToScreenPoint(box->Node().Position(), screen);
    // The top middle pixel looks half the field of view above the camera's forward axis.
    float halfFov = glm::radians(camera->FieldOfViewDegrees()) * 0.5f;
    glm::vec3 topRay = camera->Node().Rotation() * glm::normalize(glm::vec3(0.0f, std::tan(halfFov), 1.0f));
    glm::vec4 skyColor = sky->ColorAt(topRay.y) * 255.0f;
    engine::SceneObject* label = engine.Scenes().FindByName("Label");
    engine::SceneObject* button = engine.Scenes().FindByName("StartButton");
    if (label == nullptr || button == nullptr) return {};
    auto buttonCorners = button->GetComponent<engine::LayoutRect>()->WorldCorners();
    glm::vec2 buttonLeft((buttonCorners[0].x * 0.9f + buttonCorners[2].x * 0.1f), (buttonCorners[0].y + buttonCorners[2].y) * 0.5f);
    glm::vec4 buttonColor = button->GetComponent<engine::Image>()->Color() * 255.0f;
    return {glm::ivec2(boxOnScreen), glm::ivec3(glm::round(glm::vec3(skyColor))),
            label->GetComponent<engine::LayoutRect>()->WorldCorners(), buttonLeft,
            glm::ivec3(glm::round(glm::vec3(buttonColor)))};
}

void ExpectNear(glm::ivec3 actual, glm::ivec3 expected, int tolerance, const char* what) {
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(actual[c], expected[c], tolerance)
            << what << ": channel " << c << " is " << actual[c] << ", expected about " << expected[c];
    }
}

}  // namespace

TEST(WindowTest, DemoSceneScreenshotShowsTheSkyAndTheBoxes) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb); no window test";

    fs::path folder = fs::temp_directory_path() / ("roadwheel-window-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::path shot = folder / "shot.png";
    fs::path log = folder / "run.log";
    int status = testing_support::RunWindowed("--scene " + std::string(kDemoScene) + " --frames 8 --data-dir '" +
                                                  folder.string() + "' --screenshot '" + shot.string() + "'", log);
    ASSERT_EQ(status, 0) << "the windowed run failed:\n" << ReadAll(log);

    Screenshot image;
    ASSERT_TRUE(engine::ReadPngFile(shot, image.width, image.height, image.rgba)) << "no screenshot at " << shot;
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    Expected expected = ExpectedFromScene({image.width, image.height});
    ExpectNear(image.At(image.width / 2, image.height - 1), expected.skyTopColor, 14, "sky at the top");

    glm::ivec3 box = image.At(expected.redBoxPixel.x, expected.redBoxPixel.y);
    EXPECT_GT(box.r, 120) << "the red box is not drawn where it stands";
    EXPECT_LT(box.g, 60);
    EXPECT_LT(box.b, 60);
    // The canvas: the label's colour tags are drawn in their colours inside its rectangle, and the
    // button in its own colour.
    int yellow = 0, red = 0;
    const auto& corners = expected.labelCorners;
    for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y) {
        for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
            glm::ivec3 pixel = image.At(x, y);
            if (pixel.r > 200 && pixel.g > 200 && pixel.b < 90) ++yellow;
            if (pixel.r > 200 && pixel.g < 110 && pixel.b < 110) ++red;
        }
    }
    EXPECT_GT(yellow, 300) << "the yellow part of the label is not drawn";
    EXPECT_GT(red, 60) << "the red part of the label is not drawn";
    ExpectNear(image.At(static_cast<int>(expected.buttonLeftPixel.x), static_cast<int>(expected.buttonLeftPixel.y)),
               expected.buttonColor, 6, "the button");

    // Below the box there is ground, not the sky or the clear colour.
    glm::ivec3 ground = image.At(image.width / 2, 40);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
    fs::remove_all(folder);
}
