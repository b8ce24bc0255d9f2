// Runs the playground in a window under a virtual X server with Mesa's software renderer: the
// autopilot holds the finger still while the charge climbs, and the screenshot, taken at the full
// charge, must show the third level's charge effect around the character and the blob shadows
// of the character and the ball on the floor. Expected colours and places come from the
// playground scene itself.
#include "engine/content/ContentLoader.h"
#include "engine/engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneLighting.h"
#include "engine/scene/SceneObject.h"
#include "game/GameTypes.h"
#include "support/Screenshot.h"
#include "support/WindowRun.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

constexpr glm::ivec2 kScreen{540, 960};
// The autopilot reaches the third level 1.3 s after its press and then holds still for 1.2 s, so
// the last frame is at full charge as long as the press came within the first second (a slow
// first frame counts at most a third of a second).
constexpr const char* kRunArguments = "--playground --autoplay 1 --seconds 2.3";

struct Expected {
    Lighting lighting;
    glm::vec3 floor{0.0f};
    glm::vec4 shadow{0.0f};       // the blob shadows' colour and opacity
    glm::vec3 fullCharge{0.0f};   // the third level's charge particles
    glm::vec2 charaPixels{0.0f};  // the character's middle on screen, at its start
    glm::vec2 charaFootPixels{0.0f};
    glm::vec2 ballFootPixels{0.0f};
};

engine::SceneObject* Find(const std::vector<std::unique_ptr<engine::SceneObject>>& objects, const std::string& path) {
    std::size_t slash = path.find('/');
    for (const auto& object : objects) {
        if (object->Name() != path.substr(0, slash)) continue;
        return slash == std::string::npos ? object.get() : object->Find(path.substr(slash + 1));
    }
    return nullptr;
}

template <typename T>
T& ComponentAt(const std::vector<std::unique_ptr<engine::SceneObject>>& scene, const std::string& path) {
    engine::SceneObject* object = Find(scene, path);
    if (object == nullptr || object->GetComponent<T>() == nullptr) throw std::runtime_error("the playground lacks " + path);
    return *object->GetComponent<T>();
}

Expected ExpectedFromContent() {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);
    fs::path file = fs::path(ROADWHEEL_ASSETS_DIR) / "Scenes" / "Playground.json";
    engine::ContentLoader loader(engine.Registry(), engine.Resources());
    auto scene = loader.BuildScene(engine::ContentLoader::Parse(ReadAll(file), file.string()), file.string());

    Expected expected;
    auto& sun = ComponentAt<engine::DirectionalLight>(scene, "Sun");
    expected.lighting.ambient = glm::vec3(ComponentAt<engine::SceneLighting>(scene, "Lighting").AmbientColor());
    expected.lighting.light = glm::vec3(sun.Color()) * sun.Intensity();
    expected.lighting.towardLight = -glm::normalize(sun.Node().Forward());
    expected.floor = glm::vec3(ComponentAt<engine::MeshRenderer>(scene, "Arena/Floor").Color());
    expected.shadow = ComponentAt<engine::MeshRenderer>(scene, "Chara/Shadow").Color();
    EXPECT_EQ(ComponentAt<engine::MeshRenderer>(scene, "Ball/BallShadow").Color(), expected.shadow);
    expected.fullCharge = glm::vec3(ComponentAt<engine::ParticleEmitter>(scene, "Chara/Charge/Level3").ColorAt(0.0f)) * 255.0f;

    const auto& camera = ComponentAt<engine::Camera>(scene, "MainCamera");
    auto onScreen = [&](glm::vec3 world) { return glm::vec2(camera.WorldToScreenPoint(world, kScreen)); };
    glm::vec3 chara = Find(scene, "Chara")->Node().Position();
    glm::vec3 ball = Find(scene, "Ball")->Node().Position();
    expected.charaPixels = onScreen(chara + glm::vec3(0, 0.8f, 0));
    expected.charaFootPixels = onScreen({chara.x, 0.0f, chara.z});
    expected.ballFootPixels = onScreen({ball.x, 0.0f, ball.z});
    return expected;
}

Region Around(glm::vec2 centre, int halfWidth, int halfHeight) {
    int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
    return {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
}

}  // namespace

TEST(PlaygroundWindowTest, MidChargeScreenshotShowsTheFullChargeAndBothBlobShadows) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb); no window test";
    Expected expected = ExpectedFromContent();
    ASSERT_FALSE(HasFailure());

    fs::path folder = fs::temp_directory_path() / ("roadwheel-playground-window-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    fs::path shotFile = folder / "shot.png";
    int status = RunWindowed(std::string(kRunArguments) + " --data-dir '" + (folder / "data").string() +
                                 "' --screenshot '" + shotFile.string() + "'",
                             folder / "run.log");
    std::string output = ReadAll(folder / "run.log");
    // The time limit ends the run before the strike, so the autopilot reports it unfinished (1).
    ASSERT_TRUE(WIFEXITED(status)) << output;
    ASSERT_LE(WEXITSTATUS(status), 1) << output;
    ASSERT_NE(output.find("total: 0 strikes"), std::string::npos) << "the run did not end mid-charge:\n" << output;
    Image shot;
    ASSERT_TRUE(engine::ReadPngFile(shotFile, shot.width, shot.height, shot.rgba)) << "no screenshot at " << shotFile;
    ASSERT_EQ(glm::ivec2(shot.width, shot.height), kScreen);
    const Lighting& lighting = expected.lighting;

    // The full charge: its particles, unlit and blended, keep their hue however faded; nothing
    // else in the playground has it. The character still stands where it started.
    glm::vec3 hue = glm::normalize(expected.fullCharge);
    int charge = CountPixels(shot, Around(expected.charaPixels, 90, 110), [&](glm::vec3 pixel) {
        return glm::length(pixel) > 60.0f && glm::dot(glm::normalize(pixel), hue) > 0.97f &&
               pixel.r > pixel.g + 60.0f && pixel.b > pixel.g + 60.0f;
    });
    EXPECT_GT(charge, 400) << "the third level's charge effect is not around the character: " << charge << " pixels";

    // The blob shadows: their colour lit facing up, blended at their opacity over the lit floor,
    // around the feet of the character and of the ball (the tolerance covers rounding).
    glm::vec3 shadowOnFloor = BlendOver(lighting.LitFacingUp(expected.floor), lighting.LitFacingUp(glm::vec3(expected.shadow)),
                                        expected.shadow.a);
    auto isShadow = [&](glm::vec3 pixel) { return Near(pixel, shadowOnFloor, 6.0f); };
    int charaShadow = CountPixels(shot, Around(expected.charaFootPixels, 60, 40), isShadow);
    int ballShadow = CountPixels(shot, Around(expected.ballFootPixels, 50, 40), isShadow);
    EXPECT_GT(charaShadow, 600) << "no shadow under the character: " << charaShadow << " pixels";
    EXPECT_GT(ballShadow, 300) << "no shadow under the ball: " << ballShadow << " pixels";
    int floor = CountPixels(shot, Around(expected.charaFootPixels + glm::vec2(0, -200), 100, 40),
                            [&](glm::vec3 pixel) { return Near(pixel, lighting.LitFacingUp(expected.floor), 4.0f); });
    EXPECT_GT(floor, 201 * 81 * 9 / 10) << "the floor in front of the character is not the lit floor colour";
    if (!HasFailure()) fs::remove_all(folder);
}
