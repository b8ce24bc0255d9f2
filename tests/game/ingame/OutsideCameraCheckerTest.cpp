/*
 * Checks a component that reports when the main camera has stopped drawing its object. After
 * StartCheck, each update looks at whether the draw hook was called since the update before. The
 * tests therefore alternate RunFrame with a direct hook call, or leave the call out to stand for a
 * frame in which the object was not visible.
 */
#include "engine/render/Camera.h"
#include "game/ingame/OutsideCameraChecker.h"
#include "support/PhysicsScene.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// The visibility hook is called directly, as the renderer will before drawing the object.
class OutsideCamera : public ::testing::Test {
protected:
    OutsideCamera() : e(MakeEngine(assets)) {
        checker = e->CreateObject("Probe")->AddComponent<game::OutsideCameraChecker>();
        mainCamera = e->CreateObject("MainCamera")->AddComponent<engine::Camera>();
        otherCamera = e->CreateObject("MiniMap")->AddComponent<engine::Camera>();
        // Gets the first frame over before a test starts a check.
        e->RunFrame();
    }
    // Declared before the engine, which is built from it and must be destroyed first.
    TempAssets assets;
    std::unique_ptr<engine::Engine> e;
    game::OutsideCameraChecker* checker = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Camera* otherCamera = nullptr;
};

TEST_F(OutsideCamera, IsIdleUntilStarted) {
    for (int i = 0; i < 5; ++i) e->RunFrame();
    EXPECT_FALSE(checker->IsOutside());
    EXPECT_FALSE(checker->IsChecking());
}

TEST_F(OutsideCamera, StaysInsideWhileTheMainCameraKeepsDrawingIt) {
    checker->StartCheck();
    for (int i = 0; i < 10; ++i) {
        e->RunFrame();
        // Drawing follows the update, as in a real frame, so this call answers for the next
        // update.
        checker->OnBeforeCameraDraw(*mainCamera);
    }
    EXPECT_FALSE(checker->IsOutside());
    EXPECT_TRUE(checker->IsChecking());
}

TEST_F(OutsideCamera, IsOutsideOneUpdateAfterTheFirstFrameNotDrawn) {
    checker->StartCheck();
    e->RunFrame();  // the first update only clears the flag
    EXPECT_FALSE(checker->IsOutside());
    e->RunFrame();  // nothing drew it in the frame before
    EXPECT_TRUE(checker->IsOutside());
    EXPECT_FALSE(checker->IsChecking());
    // The check has already ended, so a late draw must not take the result back.
    checker->OnBeforeCameraDraw(*mainCamera);
    e->RunFrame();
    EXPECT_TRUE(checker->IsOutside()) << "stays set until the next StartCheck";
    checker->StartCheck();
    EXPECT_FALSE(checker->IsOutside());
}

TEST_F(OutsideCamera, OtherCamerasDoNotCount) {
    checker->StartCheck();
    e->RunFrame();
    // Placed exactly where a main camera draw would have kept the object inside.
    checker->OnBeforeCameraDraw(*otherCamera);
    e->RunFrame();
    EXPECT_TRUE(checker->IsOutside());
}

}  // namespace
