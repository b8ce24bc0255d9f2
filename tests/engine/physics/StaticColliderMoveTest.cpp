#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "support/PhysicsScene.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// A static box is listened to, not compared every step: moving it (or its parent) by code must
// still move it in the world by the next step, and a still one must stay where it is.
TEST(StaticCollider, AStaticColliderMovedByCodeMovesInThePhysicsWorld) {
    TempAssets assets;
    auto e = MakeEngine(assets);
    static_cast<engine::HeadlessPlatform&>(e->GetPlatform()).SetFrameSeconds(0.02f);  // a step per frame
    auto* physics = e->System<engine::PhysicsSystem>();
    engine::SceneObject* wall = AddStaticBox(*e, "Wall", {0, 1, 10}, {4, 2, 1});
    engine::SceneObject* parent = e->CreateObject("Holder");
    engine::SceneObject* post = AddStaticBox(*e, "Post", {0, 1, 0}, {1, 2, 1});
    post->SetParent(parent, false);
    e->RunFrame();

    auto hitAlongZ = [&](float x) {
        engine::RaycastHit hit;
        bool any = physics->Raycast({x, 1, -5}, {0, 0, 1}, 40.0f, hit);
        return any ? hit.collider->Owner().Name() + " at " + std::to_string(static_cast<int>(hit.pointWorld.z + 0.5f))
                   : std::string("nothing");
    };
    EXPECT_EQ(hitAlongZ(0), "Post at 0");  // the post's near face, z = -0.5 rounds to 0
    EXPECT_EQ(hitAlongZ(20), "nothing");

    post->Node().SetLocalPosition({20, 1, 0});  // the post alone
    wall->Node().SetLocalPosition({0, 1, 20});
    e->RunFrame();
    EXPECT_EQ(hitAlongZ(20), "Post at 0");
    EXPECT_EQ(hitAlongZ(0), "Wall at 20");

    parent->Node().SetLocalPosition({-20, 0, 5});  // its parent carries it
    e->RunFrame();
    EXPECT_EQ(hitAlongZ(20), "nothing");
    EXPECT_EQ(hitAlongZ(0), "Post at 5");
}

}  // namespace
