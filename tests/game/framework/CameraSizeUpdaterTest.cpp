/*
 * Checks how an orthographic camera is sized to keep a design area visible on screens of different
 * shapes, along with two helpers: one scales screen distances to a reference canvas, the other
 * moves, toggles and looks up scene objects through a component. The size given to UiWorld acts as
 * the screen. The scaling helper keeps its value in a static cache that outlives a world, so its
 * test resets that cache.
 */
#include "game/framework/CameraSizeUpdater.h"
#include "game/framework/ResolutionUtility.h"
#include "game/framework/SceneObjectExtensions.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

float SizeFor(glm::ivec2 screen, game::CameraSizeUpdater::BaseType type) {
    testsupport::UiWorld world(screen);
    engine::SceneObject* object = world.engine.CreateObject("Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetProjection(engine::Camera::Projection::Orthographic);
    auto* updater = object->AddComponent<game::CameraSizeUpdater>();
    updater->SetBaseType(type);
    // The updater sizes the camera when it is added, before the base type is set, so this call has
    // it size the camera again.
    updater->OnValidate();
    return camera->OrthographicSize();
}

TEST(CameraSizeUpdater, KeepsTheDesignAreaVisible) {
    using B = game::CameraSizeUpdater::BaseType;
    // The design size is 4.8 on a 540 by 960 screen. To keep the width it scales with the aspect:
    // 4.8 * (2340 / 1080) / (960 / 540) = 5.85. Both takes the larger of the two, so 1536 by 2048,
    // where width alone gives 3.6, stays at 4.8.
    EXPECT_NEAR(SizeFor({1080, 2340}, B::Both), 5.85f, 1e-4f);
    EXPECT_NEAR(SizeFor({1536, 2048}, B::Both), 4.8f, 1e-4f);
    EXPECT_NEAR(SizeFor({540, 960}, B::Both), 4.8f, 1e-4f);
    EXPECT_NEAR(SizeFor({1536, 2048}, B::Width), 4.8f * (2048.0f / 1536.0f) / (960.0f / 540.0f), 1e-4f);
    EXPECT_NEAR(SizeFor({1080, 2340}, B::Height), 4.8f, 1e-4f);
}

TEST(CameraSizeUpdater, TheSameScreenAgainChangesNothing) {
    testsupport::UiWorld world({1080, 2340});
    engine::SceneObject* object = world.engine.CreateObject("Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    auto* updater = object->AddComponent<game::CameraSizeUpdater>();  // sized when created
    EXPECT_NEAR(camera->OrthographicSize(), 5.85f, 1e-4f);
    // A marker value: if the size were computed again, it would be back at 5.85.
    camera->SetOrthographicSize(1.0f);
    updater->UpdateOrthographicSize();
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 1.0f);
}

TEST(ResolutionUtility, CorrectsScreenDistancesToTheReferenceCanvasOnce) {
    game::ResolutionUtility::ResetCache();
    {
        testsupport::UiWorld world({1080, 1920});
        EXPECT_EQ(game::ResolutionUtility::AspectCorrectionValue(), glm::vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(game::ResolutionUtility::GetCorrectedDistance({0, 0}, {200, 0}), 100.0f);
    }
    // Computed anew, this screen would give 1, as it has the reference size; 0.5 is the value
    // cached from 1080 by 1920.
    testsupport::UiWorld other({540, 960});
    EXPECT_EQ(game::ResolutionUtility::AspectCorrectionValue(), glm::vec2(0.5f, 0.5f));  // never refreshed
    // Keeps the cached 0.5 from reaching later tests in the same process.
    game::ResolutionUtility::ResetCache();
}

TEST(SceneObjectExtensions, SetOneCoordinateAndFindTheLayoutRect) {
    testsupport::UiWorld world;
    engine::SceneObject* parent = world.engine.CreateObject("Parent");
    parent->Node().SetLocalPosition({10, 0, 0});
    engine::SceneObject* child = world.engine.CreateObject("Child", parent);
    auto* camera = child->AddComponent<engine::Camera>();
    child->Node().SetLocalPosition({1, 2, 3});
    game::SceneObjectExtensions::SetPositionX(*camera, 20);
    EXPECT_EQ(child->Node().Position(), glm::vec3(20, 2, 3));
    game::SceneObjectExtensions::SetLocalPositionZ(*camera, 7);
    // World x 20 less the parent's 10 leaves a local x of 10.
    EXPECT_EQ(child->Node().LocalPosition(), glm::vec3(10, 2, 7));
    EXPECT_EQ(game::SceneObjectExtensions::GetParent(*camera), &parent->Node());
    EXPECT_EQ(game::SceneObjectExtensions::GetLayoutRect(*camera), nullptr);
    parent->SetActive(false);
    EXPECT_TRUE(game::SceneObjectExtensions::GetActiveSelf(*camera));
    game::SceneObjectExtensions::SetActive(*camera, false);
    EXPECT_FALSE(child->ActiveSelf());
}

}  // namespace
