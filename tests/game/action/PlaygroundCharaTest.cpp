/*
 * Checks the path from a finger drag to a walking character: drag pixels become a stick, the
 * camera turns the stick into a ground direction, and the character walks along it while
 * accelerating. The first two steps are static functions tested without running a frame; the walk
 * needs frames, each 1/60 s long.
 */
#include "support/GameTestEngine.h"

#include "game/action/PlaygroundChara.h"
#include "game/action/PlaygroundController.h"

#include <gtest/gtest.h>

namespace {

using game::PlaygroundChara;
using gametest::GameTestEngine;

void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

struct DragCase {
    glm::vec2 offsetPixels;
    glm::vec2 stick;
};

// The offset is divided by the radius, then limited to length 1: 45/90 gives 0.5, while 270/90 = 3
// is cut to 1. The limit is on length, not per axis, so (90, 90) gives 0.707 on each. A zero
// offset must stay zero.
TEST(PlaygroundController, ADragIsAStickFullAtTheRadius) {
    for (DragCase c : {DragCase{{45, 0}, {0.5f, 0}}, DragCase{{0, -90}, {0, -1}}, DragCase{{270, 0}, {1, 0}},
                       DragCase{{90, 90}, {0.70710678f, 0.70710678f}}, DragCase{{0, 0}, {0, 0}}}) {
        glm::vec2 stick = game::PlaygroundController::StickFromDrag(c.offsetPixels, 90.0f);
        EXPECT_NEAR(stick.x, c.stick.x, 1e-5f) << c.offsetPixels.x << ", " << c.offsetPixels.y;
        EXPECT_NEAR(stick.y, c.stick.y, 1e-5f) << c.offsetPixels.x << ", " << c.offsetPixels.y;
    }
}

struct CameraCase {
    const char* name;
    glm::vec3 cameraEulerDegrees;
    glm::vec2 stick;
    glm::vec3 world;
};

class StickThroughTheCamera : public ::testing::TestWithParam<CameraCase> {};

TEST_P(StickThroughTheCamera, UpIsTheCamerasForwardOnTheGroundAndRightItsRight) {
    const CameraCase& c = GetParam();
    GameTestEngine t;
    engine::SceneObject* camera = t.Engine().CreateObject("Camera");
    camera->Node().SetLocalEulerDegrees(c.cameraEulerDegrees);
    ExpectVecNear(PlaygroundChara::StickToWorld(c.stick, camera->Node()), c.world);
    glm::vec2 back = PlaygroundChara::WorldToStick(c.world, camera->Node());
    EXPECT_NEAR(back.x, c.stick.x, 1e-5f);
    EXPECT_NEAR(back.y, c.stick.y, 1e-5f);
}

// Pitch must not shorten the direction, so a camera tilted by 45 degrees still gives length 1. At
// a yaw of 90 forward is +X and right is -Z, so the stick (0.5, -0.5) gives Z = -0.5 from its x
// and X = -0.5 from its y.
INSTANTIATE_TEST_SUITE_P(Cases, StickThroughTheCamera,
                         ::testing::Values(CameraCase{"LookingDownTheZAxisUp", {45, 0, 0}, {0, 1}, {0, 0, 1}},
                                           CameraCase{"LookingDownTheZAxisRight", {45, 0, 0}, {1, 0}, {1, 0, 0}},
                                           CameraCase{"TurnedRightUp", {30, 90, 0}, {0, 1}, {1, 0, 0}},
                                           CameraCase{"TurnedRightRight", {30, 90, 0}, {1, 0}, {0, 0, -1}},
                                           CameraCase{"TurnedRightHalfDiagonal", {0, 90, 0}, {0.5f, -0.5f}, {-0.5f, 0, -0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaygroundChara, WalksOnlyWhileAcceleratingFacesItsWayAndStaysInTheArena) {
    GameTestEngine t;
    engine::SceneObject* object = t.Engine().CreateObject("Chara");
    auto* chara = object->AddComponent<PlaygroundChara>();
    // World mode sends the stick straight to X and Z, so the test needs no camera.
    chara->SetInputMode(game::CharaBase::InputMode::World);
    t.RunFrames(1);
    chara->SetInputDirect({1.0f, 0.0f});
    t.RunFrames(30);
    ExpectVecNear(object->Node().Position(), {0, 0, 0});
    chara->Accel(true);
    t.RunFrames(30);
    ExpectVecNear(object->Node().Position(), {2.0f, 0, 0});  // half a second at 4 m/s
    ExpectVecNear(object->Node().Forward(), {1, 0, 0});
    // Ten more seconds would carry it 40 m on to x = 42, but the arena's edge holds it at 9.
    t.RunFrames(600);
    ExpectVecNear(object->Node().Position(), {9.0f, 0, 0});
}

}  // namespace
