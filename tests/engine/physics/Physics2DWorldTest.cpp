/*
 * Checks that a 2D physics world that ran empty for a while behaves to the last bit like a new
 * one, by dropping the same disc in both.
 */
#include "engine/physics/Collider2D.h"
#include "support/PhysicsScene.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// A floor and a disc dropped onto it; where the disc is after the given frames.
glm::vec3 DropDiscOntoFloor(engine::Engine& e, int frames) {
    engine::SceneObject* floor = e.CreateObject("Floor");
    floor->Node().SetLocalPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider2D>()->SetSize({20, 1});
    engine::SceneObject* disc = e.CreateObject("Disc");
    disc->Node().SetLocalPosition({0.3f, 4, 0});
    disc->AddComponent<engine::RigidBody2D>();
    disc->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    // The floor's top is at y = 0, so a resting disc of radius 0.5 has its centre at 0.5.
    for (int i = 0; i < frames; ++i) e.RunFrame();
    return disc->Node().Position();
}

TEST(Physics2DWorldTest, BodiesAddedToAWorldThatStoodEmptyMoveExactlyAsInAFreshWorld) {
    glm::vec3 landed[2];
    // Each pass builds its own engine, so the empty frames are the only difference between the two
    // drops.
    for (int emptyFrames : {0, 40}) {
        TempAssets assets;
        auto e = MakeEngine(assets);
        static_cast<engine::HeadlessPlatform&>(e->GetPlatform()).SetFrameSeconds(0.02f);
        for (int i = 0; i < emptyFrames; ++i) e->RunFrame();
        landed[emptyFrames == 0 ? 0 : 1] = DropDiscOntoFloor(*e, 80);
    }
    EXPECT_NEAR(landed[0].y, 0.5f, 0.02f) << "the disc rests on the floor";
    // Exact on purpose: a tolerance would hide state left over from the empty steps.
    EXPECT_EQ(landed[1], landed[0]);
}

}  // namespace
