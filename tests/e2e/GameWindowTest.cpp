// Runs the real game in a window under a virtual X server with Mesa's software renderer: the
// autopilot drives stage 1 and the screenshot, taken while driving, must show the road, the car
// and the on-screen steering wheel. The expected colours come from the same content the game
// draws (the stage, the car template, the in-game scene's light and ambient, the wheel sprite).
#include "engine/content/ContentLoader.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/ResourceFolder.h"
#include "engine/engine/Engine.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/ui/LayoutRect.h"
#include "game/GameTypes.h"
#include "support/RoadwheelRun.h"
#include "support/Screenshot.h"
#include "support/WindowRun.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;
constexpr const char* kTotalLine = "total: ";
// The stand-in ad agent's colours (engine/platform/ads/AdOverlay.cpp) in 0..255.
constexpr glm::vec3 kBannerColour{0.10f * 255.0f, 0.45f * 255.0f, 0.55f * 255.0f};
constexpr glm::vec3 kAdScreenColour{0.08f * 255.0f, 0.10f * 255.0f, 0.22f * 255.0f};
constexpr glm::vec3 kCloseWaitingColour{0.30f * 255.0f, 0.32f * 255.0f, 0.40f * 255.0f};

using testing_support::Area;
using testing_support::CountPixels;
using testing_support::HaveXvfbRun;
using testing_support::Image;
using testing_support::Lighting;
using testing_support::Near;
using testing_support::ReadAll;
using testing_support::Region;

struct Expected {
    Lighting lighting;
    std::vector<glm::vec3> asphalt;  // the road pieces' colours (stagegen's ASPHALT and ASPHALT_ALT)
    glm::vec3 carBody{0.0f};
    glm::vec4 carShadow{0.0f};  // the blob shadow's colour and opacity
    glm::vec2 wheelCentre{0.0f};  // screen pixels, origin bottom left
    float wheelSize = 0.0f;       // pixels
    Image wheelSprite;
};

std::vector<std::unique_ptr<engine::SceneObject>> BuildScene(engine::Engine& engine, const std::string& name) {
    fs::path file = fs::path(ROADWHEEL_ASSETS_DIR) / "Scenes" / (name + ".json");
    engine::ContentLoader loader(engine.Registry(), engine.Resources());
    return loader.BuildScene(engine::ContentLoader::Parse(ReadAll(file), file.string()), file.string());
}

engine::SceneObject* TopLevel(const std::vector<std::unique_ptr<engine::SceneObject>>& objects, const std::string& name) {
    for (const auto& object : objects) {
        if (object->Name() == name) return object.get();
    }
    return nullptr;
}

void ReadLighting(engine::Engine& engine, Expected& expected) {
    auto scene = BuildScene(engine, "InGame");
    engine::SceneObject* sun = TopLevel(scene, "Sun");
    engine::SceneObject* lighting = TopLevel(scene, "Lighting");
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(lighting, nullptr);
    auto* light = sun->GetComponent<engine::DirectionalLight>();
    auto* ambient = lighting->GetComponent<engine::SceneLighting>();
    ASSERT_NE(light, nullptr);
    ASSERT_NE(ambient, nullptr);
    expected.lighting.ambient = glm::vec3(ambient->AmbientColor());
    expected.lighting.light = glm::vec3(light->Color()) * light->Intensity();
    expected.lighting.towardLight = -glm::normalize(sun->Node().Forward());
}

void ReadAsphalt(engine::Engine& engine, Expected& expected) {
    auto scene = BuildScene(engine, "Stage1");
    engine::SceneObject* stage = TopLevel(scene, "Stage1");
    ASSERT_NE(stage, nullptr);
    engine::SceneObject* road = stage->Find("Road");
    ASSERT_NE(road, nullptr);
    for (const auto& piece : road->Children()) {
        if (auto* renderer = piece->GetComponent<engine::MeshRenderer>()) expected.asphalt.push_back(glm::vec3(renderer->Color()));
    }
    ASSERT_FALSE(expected.asphalt.empty());
}

void ReadCarAndWheel(engine::Engine& engine, Expected& expected) {
    engine::ContentLoader loader(engine.Registry(), engine.Resources());
    auto car = loader.BuildTemplate(*engine.Resources().Load<engine::ObjectTemplate>("PlayerCar"));
    engine::SceneObject* body = car->Find("Body");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->GetComponent<engine::MeshRenderer>(), nullptr);
    expected.carBody = glm::vec3(body->GetComponent<engine::MeshRenderer>()->Color());
    engine::SceneObject* shadow = car->Find("Shadow");
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->GetComponent<engine::MeshRenderer>(), nullptr);
    expected.carShadow = shadow->GetComponent<engine::MeshRenderer>()->Color();

    auto canvas = loader.BuildTemplate(*engine.Resources().Load<engine::ObjectTemplate>("InGameUICanvas"));
    engine::SceneObject* wheel = canvas->Find("HUDRoot/Wheel");
    ASSERT_NE(wheel, nullptr);
    auto* rect = wheel->GetComponent<engine::LayoutRect>();
    ASSERT_NE(rect, nullptr);
    // Point anchors: the wheel sits at anchor + anchored position. The canvas's reference size is
    // the window size, so its units are screen pixels.
    ASSERT_EQ(rect->AnchorMin(), rect->AnchorMax());
    expected.wheelCentre = rect->AnchorMin() * glm::vec2(kScreenWidth, kScreenHeight) + rect->AnchoredPosition();
    expected.wheelSize = rect->SizeDelta().x;

    fs::path sprite = fs::path(ROADWHEEL_ASSETS_DIR) / "Resources" / "Hud" / "Wheel.png";
    Image& image = expected.wheelSprite;
    ASSERT_TRUE(engine::ReadPngFile(sprite, image.width, image.height, image.rgba)) << sprite;
}

Expected ExpectedFromContent() {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);
    Expected expected;
    ReadLighting(engine, expected);
    ReadAsphalt(engine, expected);
    ReadCarAndWheel(engine, expected);
    return expected;
}

// Whether some diffuse term in [minDiffuse, maxDiffuse] explains the pixel: a face's lighting
// depends on how it faces the sun, which for the car changes as it steers.
bool MatchesLit(glm::vec3 pixel, glm::vec3 base, const Lighting& lighting, float minDiffuse, float maxDiffuse,
                float tolerance) {
    constexpr int kSteps = 100;
    for (int i = 0; i <= kSteps; ++i) {
        float diffuse = minDiffuse + (maxDiffuse - minDiffuse) * static_cast<float>(i) / kSteps;
        if (Near(pixel, lighting.Lit(base, diffuse), tolerance)) return true;
    }
    return false;
}

// The sprite's colours along its rim: the dark grip and the marker at the top.
struct WheelColours {
    glm::vec3 rimMin{255.0f};
    glm::vec3 rimMax{0.0f};
    glm::vec3 marker{0.0f};
    float rimRadiusTexels = 0.0f;
};

// The rim is the band whose texels are opaque and dark, between the transparent outside and the
// spokes; its middle is found by walking from the top edge down to the first opaque texel.
WheelColours ReadWheelColours(const Image& sprite) {
    WheelColours colours;
    const int centreX = sprite.width / 2;
    const int centreY = sprite.height / 2;
    int rimTop = 0;
    while (rimTop < centreY && sprite.rgba[(static_cast<std::size_t>(rimTop) * sprite.width + centreX) * 4 + 3] < 255) {
        ++rimTop;
    }
    colours.marker = sprite.TopDown(centreX, rimTop + 4);
    // The rim's grip, sampled a little inside its outer edge, away from the marker at the top.
    float outer = static_cast<float>(centreY - rimTop);
    colours.rimRadiusTexels = outer - 10.0f;
    for (int degrees = 0; degrees < 360; ++degrees) {
        if (std::abs(degrees - 90) < 20) continue;
        float a = glm::radians(static_cast<float>(degrees));
        int x = centreX + static_cast<int>(std::lround(std::cos(a) * colours.rimRadiusTexels));
        int row = centreY - static_cast<int>(std::lround(std::sin(a) * colours.rimRadiusTexels));
        glm::vec3 texel = sprite.TopDown(x, row);
        colours.rimMin = glm::min(colours.rimMin, texel);
        colours.rimMax = glm::max(colours.rimMax, texel);
    }
    return colours;
}

struct RingScan {
    int samples = 0;
    int rim = 0;
    int marker = 0;
    float markerDegrees = 0.0f;  // mean direction of the marker samples; 90 is straight up
};

// Walks the drawn wheel's rim; the wheel turns with the steering, so the marker may be anywhere
// within the steering lock of the top.
RingScan ScanWheelRing(const Image& shot, const Expected& expected, const WheelColours& colours) {
    // The sprite is drawn as an unlit UI image with white tint: its texels appear as they are,
    // give or take linear filtering between neighbouring texels of the same band.
    constexpr float kFilterTolerance = 8.0f;
    constexpr float kMarkerTolerance = 16.0f;
    float radius = colours.rimRadiusTexels * expected.wheelSize / static_cast<float>(expected.wheelSprite.width);
    RingScan scan;
    glm::vec2 markerDirection(0.0f);
    for (int degrees = 0; degrees < 360; ++degrees) {
        float a = glm::radians(static_cast<float>(degrees));
        glm::vec2 point = expected.wheelCentre + radius * glm::vec2(std::cos(a), std::sin(a));
        glm::vec3 pixel = shot.At(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
        ++scan.samples;
        bool rim = glm::all(glm::greaterThanEqual(pixel, colours.rimMin - kFilterTolerance)) &&
                   glm::all(glm::lessThanEqual(pixel, colours.rimMax + kFilterTolerance));
        if (rim) ++scan.rim;
        if (Near(pixel, colours.marker, kMarkerTolerance)) {
            ++scan.marker;
            markerDirection += glm::vec2(std::cos(a), std::sin(a));
        }
    }
    scan.markerDegrees = glm::degrees(std::atan2(markerDirection.y, markerDirection.x));
    return scan;
}

struct RunResult {
    Image shot;
    std::string output;
};

// arguments: the autopilot's stages and the run's length in game seconds, with any settings.
void RunGameWindowed(const fs::path& folder, RunResult& result, const std::string& arguments = "--autoplay 1 --seconds 5.5") {
    fs::path shot = folder / "shot.png";
    fs::path log = folder / "run.log";
    fs::path data = folder / "data";
    fs::create_directories(data);
    int status = testing_support::RunWindowed(
        arguments + " --data-dir '" + data.string() + "' --screenshot '" + shot.string() + "'", log);
    result.output = ReadAll(log);
    // The run ends by the time limit before the stage is over, so the autopilot reports an
    // unfinished stage with status 1; a failure to start, a crash or a lost screenshot prints no
    // total line, or leaves no file.
    ASSERT_TRUE(WIFEXITED(status)) << result.output;
    ASSERT_LE(WEXITSTATUS(status), 1) << result.output;
    ASSERT_NE(result.output.find(kTotalLine), std::string::npos) << "the run did not end in order:\n" << result.output;
    Image& image = result.shot;
    ASSERT_TRUE(engine::ReadPngFile(shot, image.width, image.height, image.rgba)) << "no screenshot at " << shot;
    ASSERT_EQ(image.width, kScreenWidth);
    ASSERT_EQ(image.height, kScreenHeight);
}

// Drives stage 1 in a window with the given options and checks the screenshot taken while driving.
void ExpectADrivingFrame(const std::string& runName, const std::string& arguments, RunResult& run) {
    Expected expected = ExpectedFromContent();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    fs::path folder = fs::temp_directory_path() / ("roadwheel-" + runName + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    RunGameWindowed(folder, run, arguments);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const Image& shot = run.shot;
    const Lighting& lighting = expected.lighting;

    // The road between the car and the wheel: stage 1 is flat, so its top face takes the diffuse
    // term of an upward normal, and it lies well inside the fog's start (the camera follows a few
    // metres behind the car), so no fog. The tolerance covers 8-bit rounding.
    const Region roadBand{0, 372, kScreenWidth - 1, 412};
    float upDiffuse = std::max(lighting.towardLight.y, 0.0f);
    int road = CountPixels(shot, roadBand, [&](glm::vec3 pixel) {
        return std::any_of(expected.asphalt.begin(), expected.asphalt.end(),
                           [&](glm::vec3 base) { return Near(pixel, lighting.Lit(base, upDiffuse), 4.0f); });
    });
    EXPECT_GT(road, Area(roadBand) * 6 / 10) << "the asphalt is missing below the car: " << road << " of "
                                             << Area(roadBand) << " pixels";

    // The car's red body, in the middle of the screen above the road band. Its faces turn
    // against the sun as it steers, so any diffuse term is allowed; the tolerance covers
    // rounding and the body's red channel clipping at full light.
    const Region carArea{150, 400, 390, 660};
    int body = CountPixels(shot, carArea, [&](glm::vec3 pixel) { return MatchesLit(pixel, expected.carBody, lighting, 0.0f, 1.0f, 6.0f); });
    EXPECT_GT(body, 3000) << "the car's body is not drawn in front of the camera";

    // The steering wheel: most of its rim dark grip (the finger marker, the buttons' edges or
    // the marker may cover a little), and the yellow marker within the steering lock of the top.
    WheelColours colours = ReadWheelColours(expected.wheelSprite);
    RingScan ring = ScanWheelRing(shot, expected, colours);
    EXPECT_GT(ring.rim, ring.samples * 3 / 4) << "the wheel's rim is not drawn at the bottom centre";
    EXPECT_GE(ring.marker, 8) << "the wheel's marker is not drawn on its rim";
    EXPECT_LT(std::abs(ring.markerDegrees - 90.0f), 130.0f) << "the marker is at " << ring.markerDegrees << " degrees";

    // The test banner fills the bottom 50 pixels, below the wheel's rim (checked above).
    const Region banner{0, 0, kScreenWidth - 1, 49};
    int bannerPixels = CountPixels(shot, banner, [](glm::vec3 pixel) { return Near(pixel, kBannerColour, 3.0f); });
    EXPECT_GT(bannerPixels, Area(banner) * 7 / 10) << "the test banner is missing at the bottom: " << bannerPixels;
    if (!::testing::Test::HasFailure()) fs::remove_all(folder);
}

}  // namespace

TEST(GameWindowTest, DrivingScreenshotShowsTheRoadTheCarAndTheWheel) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb); no window test";
    RunResult run;
    ExpectADrivingFrame("game-window", "--autoplay 1 --seconds 5.5 --verbose", run);
    EXPECT_NE(run.output.find("drawing with OpenGL 3.3 core"), std::string::npos) << run.output;
}

// The phone's kind of GL: the same shaders and the same picture through an OpenGL ES 3.0 context.
TEST(GameWindowTest, TheOpenGlEsPathDrawsTheSameDrivingFrame) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb); no window test";
    RunResult run;
    ExpectADrivingFrame("game-window-gles", "--autoplay 1 --seconds 5.5 --verbose --gles", run);
    EXPECT_NE(run.output.find("drawing with OpenGL ES 3.0"), std::string::npos) << run.output;
}

TEST(GameWindowTest, AnInterstitialBetweenStagesCoversTheScreenWithItsCountdownAndCloseButton) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb); no window test";
    fs::path folder = fs::temp_directory_path() / ("roadwheel-ad-window-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Stage 1 is cleared after about 10 s of the run; the ad's long countdown keeps it up until
    // the run ends.
    RunResult run;
    RunGameWindowed(folder, run,
                    "--autoplay 2 --seconds 16 --setting ads.interstitialEveryNthNext=1 --setting adAgent.countdownSeconds=600");
    ASSERT_FALSE(HasFatalFailure());
    const Image& shot = run.shot;
    const Region whole{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    int screen = CountPixels(shot, whole, [](glm::vec3 pixel) { return Near(pixel, kAdScreenColour, 3.0f); });
    EXPECT_GT(screen, Area(whole) * 7 / 10) << "the test ad does not cover the game: " << screen;
    // The close button, 88 pixels square, 24 from the top right corner, dimmed while counting down.
    const Region close{kScreenWidth - 24 - 80, kScreenHeight - 24 - 80, kScreenWidth - 24 - 8, kScreenHeight - 24 - 8};
    int closePixels = CountPixels(shot, close, [](glm::vec3 pixel) { return Near(pixel, kCloseWaitingColour, 3.0f); });
    EXPECT_GT(closePixels, Area(close) / 2) << "the close button is missing: " << closePixels;
    // The countdown and the title are white text in the middle.
    const Region text{40, 300, kScreenWidth - 41, 640};
    int white = CountPixels(shot, text, [](glm::vec3 pixel) { return Near(pixel, glm::vec3(255.0f), 10.0f); });
    EXPECT_GT(white, 500) << "no title or countdown is drawn";
    if (!HasFailure()) fs::remove_all(folder);
}

TEST(GameWindowTest, DrivingScreenshotShowsTheCarsBlobShadowOnTheRoad) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb); no window test";
    Expected expected = ExpectedFromContent();
    ASSERT_FALSE(HasFatalFailure());

    fs::path folder = fs::temp_directory_path() / ("roadwheel-car-shadow-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    RunResult run;
    RunGameWindowed(folder, run);
    ASSERT_FALSE(HasFatalFailure());
    const Lighting& lighting = expected.lighting;

    // The shadow lies flat on the flat road and shows behind and beside the car: its own colour
    // lit facing up, blended at its opacity over the lit asphalt. The tolerance covers rounding.
    glm::vec3 shadowLit = lighting.LitFacingUp(glm::vec3(expected.carShadow));
    const Region behindCar{150, 340, 390, 470};
    int shadow = CountPixels(run.shot, behindCar, [&](glm::vec3 pixel) {
        return std::any_of(expected.asphalt.begin(), expected.asphalt.end(), [&](glm::vec3 base) {
            glm::vec3 road = lighting.LitFacingUp(base);
            return Near(pixel, testing_support::BlendOver(road, shadowLit, expected.carShadow.a), 6.0f);
        });
    });
    EXPECT_GT(shadow, 2500) << "no dark blob on the road under the car: " << shadow << " pixels";
    if (!HasFailure()) fs::remove_all(folder);
}

namespace {

// A new kind of piece, in the first stage that has it.
struct PieceShot {
    const char* name;
    int stage;
    const char* path;  // from the stage's top object to the object that draws the piece
};

void PrintTo(const PieceShot& piece, std::ostream* out) { *out << piece.name; }

class PieceWindowTest : public ::testing::TestWithParam<PieceShot> {};

glm::vec3 PieceColour(const PieceShot& piece) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);
    std::string name = "Stage" + std::to_string(piece.stage);
    auto scene = BuildScene(engine, name);
    engine::SceneObject* stage = TopLevel(scene, name);
    engine::SceneObject* drawn = stage ? stage->Find(piece.path) : nullptr;
    auto* renderer = drawn ? drawn->GetComponent<engine::MeshRenderer>() : nullptr;
    EXPECT_NE(renderer, nullptr) << name << "/" << piece.path;
    return renderer ? glm::vec3(renderer->Color()) : glm::vec3(-1.0f);
}

// Two seconds into the drive the piece stands ahead of the car, inside the fog's start.
TEST_P(PieceWindowTest, ThePieceIsOnScreenAheadOfTheCar) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb); no window test";
    const PieceShot& piece = GetParam();
    Expected expected = ExpectedFromContent();
    glm::vec3 colour = PieceColour(piece);
    ASSERT_FALSE(HasFatalFailure());

    fs::path folder = fs::temp_directory_path() / ("roadwheel-piece-" + std::string(piece.name) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    std::string output;
    ASSERT_EQ(testing_support::RunRoadwheel("--save stage_id=" + std::to_string(piece.stage) + " --data-dir '" +
                                                (folder / "data").string() + "'", output), 0) << output;
    RunResult run;
    RunGameWindowed(folder, run, "--autoplay 1 --seconds 4");
    ASSERT_FALSE(HasFatalFailure());
    const Region screen{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    int drawn = CountPixels(run.shot, screen, [&](glm::vec3 pixel) { return MatchesLit(pixel, colour, expected.lighting, 0.0f, 1.0f, 6.0f); });
    EXPECT_GT(drawn, 300) << piece.name << " is not on screen: " << drawn << " pixels of its colour";
    if (!HasFailure()) fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(NewPieces, PieceWindowTest,
                         ::testing::Values(PieceShot{"SpeedBumps", 18, "Obstacles/Bump1"},
                                           PieceShot{"Slider", 25, "Obstacles/Slider1/Mover/Body"},
                                           PieceShot{"Spinner", 32, "Obstacles/Spinner1/Mover/Body"},
                                           PieceShot{"Gate", 41, "Obstacles/Gate1/Mover/Body"}),
                         [](const ::testing::TestParamInfo<PieceShot>& info) { return std::string(info.param.name); });

}  // namespace
