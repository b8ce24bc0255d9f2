/*
 * Checks that the sky object takes over the main camera's position each frame and nothing else.
 * The second test starts without a camera and later replaces one, so the follower has to look for
 * a camera again instead of relying on a single lookup at the start.
 */
#include "support/GameTestEngine.h"

#include "engine/render/Camera.h"
#include "game/ingame/SkySphere.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameTestEngine;

engine::SceneObject* AddMainCamera(engine::Engine& e, glm::vec3 position) {
    engine::SceneObject* object = e.CreateObject("Main Camera");
    // The tag and the Camera component go together here; the object's name is not what the tests
    // vary.
    object->SetTag("MainCamera");
    object->Node().SetPosition(position);
    object->AddComponent<engine::Camera>();
    return object;
}

TEST(SkySphere, FollowsTheMainCameraPositionOnly) {
    GameTestEngine t;
    engine::SceneObject* camera = AddMainCamera(t.Engine(), {1, 2, 3});
    engine::SceneObject* sky = t.Engine().CreateObject("Sky");
    // Scale and rotation are set away from their defaults so that overwriting either would show in
    // the comparisons below.
    sky->Node().SetLocalScale(glm::vec3(500.0f));
    sky->Node().SetLocalEulerDegrees({0, 45, 0});
    glm::quat rotation = sky->Node().Rotation();
    auto* follower = sky->AddComponent<game::SkySphere>();
    t.RunFrames(1);
    EXPECT_EQ(sky->Node().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(follower->MainCamera(), camera->GetComponent<engine::Camera>());
    camera->Node().SetPosition({-4, 0, 10});
    t.RunFrames(1);
    EXPECT_EQ(sky->Node().Position(), glm::vec3(-4, 0, 10));
    EXPECT_EQ(sky->Node().LocalScale(), glm::vec3(500.0f));
    EXPECT_EQ(sky->Node().Rotation(), rotation);
}

TEST(SkySphere, WithoutACameraItWaitsAndThenFollowsANewOne) {
    GameTestEngine t;
    engine::SceneObject* sky = t.Engine().CreateObject("Sky");
    sky->AddComponent<game::SkySphere>();
    t.RunFrames(2);
    EXPECT_EQ(sky->Node().Position(), glm::vec3(0.0f));

    engine::SceneObject* first = AddMainCamera(t.Engine(), {5, 5, 5});
    t.RunFrames(1);
    EXPECT_EQ(sky->Node().Position(), glm::vec3(5, 5, 5));
    first->Destroy();
    // This frame runs with the old camera destroyed and no new one yet, so a stale pointer would
    // be used here.
    t.RunFrames(1);
    AddMainCamera(t.Engine(), {-1, -1, -1});
    t.RunFrames(1);
    EXPECT_EQ(sky->Node().Position(), glm::vec3(-1, -1, -1));
}

}  // namespace
