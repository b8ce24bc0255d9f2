/*
 * Checks two components that keep a shadow object at a fixed world height below something that
 * moves. Marukage stays a child of the character and lies flat, taking over only its heading,
 * while MarukageBall leaves its parent during the first frame and from then on copies the ball's
 * position and scale but not its rotation. The tests change the followed object, run a frame so
 * that the component can react, and compare the shadow's world pose with values worked out by hand
 * or from the character's transform.
 */
#include "support/GameTestEngine.h"

#include "engine/core/Log.h"
#include "game/action/Marukage.h"
#include "game/action/MarukageBall.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameTestEngine;

// A failure is reported at these lines and not at the caller, so the text is what tells which
// check went wrong.
void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

struct CharacterCase {
    const char* name;
    glm::vec3 characterPosition;
    glm::vec3 characterEulerDegrees;
    // Equals the Y angle of the character in each case, whatever its pitch and roll.
    float expectedYawDegrees;
    // The default lets the table rows that need no scaling leave it out.
    glm::vec3 characterScale{1.0f};
};

class MarukageTest : public ::testing::TestWithParam<CharacterCase> {};

// The shadow hangs one unit below the character in local space. In TurnedAndJumping, for example,
// that point is (-3, 1.5, 4) in the world, and the shadow must be at (-3, 0.05, 4): x and z are
// kept and the height is replaced.
TEST_P(MarukageTest, LiesFlatAtItsHeightUnderTheCharacter) {
    const CharacterCase& c = GetParam();
    GameTestEngine t;
    engine::SceneObject* character = t.Engine().CreateObject("Hero");
    engine::SceneObject* shadow = t.Engine().CreateObject("Shadow", character);
    shadow->Node().SetLocalPosition({0, -1, 0});
    shadow->AddComponent<game::Marukage>()->SetForceHeight(0.05f);
    character->Node().SetPosition(c.characterPosition);
    character->Node().SetLocalEulerDegrees(c.characterEulerDegrees);
    character->Node().SetLocalScale(c.characterScale);
    t.RunFrames(1);
    // Goes through the full transform because a tilt swings the local point sideways and a scale
    // changes its distance, so the character's own x and z would be wrong for those cases.
    glm::vec3 under = character->Node().TransformPoint({0, -1, 0});
    ExpectVecNear(shadow->Node().Position(), {under.x, 0.05f, under.z}, "position");
    ExpectVecNear(shadow->Node().Up(), {0, 1, 0}, "flat");
    // Forward is +Z at zero yaw and turns towards +X; 60 degrees gives about (0.866, 0, 0.5).
    glm::vec3 expectedForward{std::sin(glm::radians(c.expectedYawDegrees)), 0.0f,
                              std::cos(glm::radians(c.expectedYawDegrees))};
    ExpectVecNear(shadow->Node().Forward(), expectedForward, "heading");
    // The shadow is still a child, so its flat pose comes from compensating for the parent's tilt
    // and not from detaching.
    EXPECT_EQ(shadow->Parent(), character);
}

// The tilted, rolled and scaled rows matter most: there, simply keeping the local pose would leave
// the shadow slanted or at the wrong place.
INSTANTIATE_TEST_SUITE_P(Cases, MarukageTest,
                         ::testing::Values(CharacterCase{"Standing", {1, 0, 2}, {0, 0, 0}, 0.0f},
                                           CharacterCase{"Jumping", {1, 5, 2}, {0, 0, 0}, 0.0f},
                                           CharacterCase{"TurnedAndJumping", {-3, 2.5f, 4}, {0, 60, 0}, 60.0f},
                                           CharacterCase{"TiltedForward", {0, 1, 0}, {35, -45, 0}, -45.0f},
                                           CharacterCase{"RolledSideways", {0, 1, 0}, {0, 120, 25}, 120.0f},
                                           CharacterCase{"ScaledAndTilted", {2, 1, -1}, {20, 30, 0}, 30.0f, {2, 0.5f, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Marukage, KeepsFollowingWhileTheCharacterJumps) {
    GameTestEngine t;
    engine::SceneObject* character = t.Engine().CreateObject("Hero");
    engine::SceneObject* shadow = t.Engine().CreateObject("Shadow", character);
    shadow->AddComponent<game::Marukage>()->SetForceHeight(0.1f);
    // The heights go up and down again, and x and z change with them, so a shadow placed only once
    // would fail from the second round on.
    for (float height : {0.0f, 1.0f, 3.0f, 0.5f}) {
        character->Node().SetPosition({height, height, -height});
        t.RunFrames(1);
        ExpectVecNear(shadow->Node().Position(), {height, 0.1f, -height}, "under the character");
    }
}

class MarukageBallTest : public ::testing::Test {
protected:
    MarukageBallTest() {
        ball = t.Engine().CreateObject("Ball");
        ball->Node().SetPosition({2, 3, 4});
        shadow = t.Engine().CreateObject("Shadow", ball);
        shadow->Node().SetLocalPosition({0, -0.5f, 0});
        shadow->Node().SetLocalScale({0.8f, 1.0f, 0.8f});
        marukage = shadow->AddComponent<game::MarukageBall>();
        marukage->SetForceHeight(0.02f);
        // Detaching happens in this frame, so every test of this fixture starts with a shadow that
        // already stands alone.
        t.RunFrames(1);
    }
    GameTestEngine t;
    engine::SceneObject* ball = nullptr;
    engine::SceneObject* shadow = nullptr;
    game::MarukageBall* marukage = nullptr;
};

TEST_F(MarukageBallTest, LeavesItsParentAndFollowsIt) {
    EXPECT_EQ(shadow->Parent(), nullptr);
    EXPECT_EQ(marukage->AttachTrans(), &ball->Node());
    // The ball has scale 1, so the remembered scale equals the shadow's local one.
    ExpectVecNear(marukage->DefaultScale(), {0.8f, 1.0f, 0.8f}, "default scale");
    ExpectVecNear(shadow->Node().Position(), {2, 0.02f, 4}, "under the ball");
    ball->Node().SetPosition({-5, 10, 1});
    t.RunFrames(1);
    ExpectVecNear(shadow->Node().Position(), {-5, 0.02f, 1}, "still under the ball");
}

TEST_F(MarukageBallTest, ScalesWithTheBallButDoesNotTurn) {
    glm::quat rotation = shadow->Node().Rotation();
    ball->Node().SetLocalScale(glm::vec3(2.0f));
    ball->Node().SetLocalEulerDegrees({40, 70, 10});
    t.RunFrames(1);
    // The remembered scale times the ball's: 0.8 * 2 = 1.6 and 1.0 * 2 = 2.0.
    ExpectVecNear(shadow->Node().LocalScale(), {1.6f, 2.0f, 1.6f}, "doubled");
    // Compared exactly, without a tolerance, because the rotation should not be touched at all.
    EXPECT_EQ(shadow->Node().Rotation(), rotation);
}

// The shadow is no longer under the ball, so it outlives it. It must then report a null target and
// keep its last position.
TEST_F(MarukageBallTest, StopsWhenTheBallIsGone) {
    ball->Destroy();
    t.RunFrames(2);
    EXPECT_EQ(marukage->AttachTrans(), nullptr);
    ExpectVecNear(shadow->Node().Position(), {2, 0.02f, 4}, "left where it was");
}

TEST(MarukageBall, TheShadowOfABallOfScaleTwoUnderAScaledParentKeepsItsWorldSizeWhenDetaching) {
    GameTestEngine t;
    engine::SceneObject* holder = t.Engine().CreateObject("Holder");
    holder->Node().SetLocalScale({1.5f, 3.0f, 0.5f});
    // Only the outermost object is turned, so the scales below it share the same axes and the
    // world size is a plain product per axis.
    holder->Node().SetLocalEulerDegrees({0, 30, 0});
    engine::SceneObject* ball = t.Engine().CreateObject("Ball", holder);
    ball->Node().SetLocalScale(glm::vec3(2.0f));
    engine::SceneObject* shadow = t.Engine().CreateObject("Shadow", ball);
    shadow->Node().SetLocalScale({0.8f, 1.0f, 0.8f});
    auto* marukage = shadow->AddComponent<game::MarukageBall>();
    // Has to be read before the first frame, while the shadow is still under the ball. Per axis it
    // is 1.5 * 2 * 0.8 = 2.4, 3 * 2 * 1 = 6 and 0.5 * 2 * 0.8 = 0.8.
    const glm::vec3 worldSize = shadow->Node().LossyScale();
    ExpectVecNear(worldSize, {2.4f, 6.0f, 0.8f}, "world size under the ball");
    t.RunFrames(1);
    ASSERT_EQ(shadow->Parent(), nullptr);
    ExpectVecNear(marukage->DefaultScale(), worldSize, "the size right after detaching");
    // After the frame it scales with the ball's own scale, as every frame.
    ExpectVecNear(shadow->Node().LossyScale(), 2.0f * worldSize, "scaled with the ball");
}

TEST(MarukageBall, AtTheTopOfTheHierarchyItHasNothingToFollow) {
    GameTestEngine t;
    engine::SceneObject* shadow = t.Engine().CreateObject("Shadow");
    shadow->Node().SetPosition({1, 1, 1});
    shadow->AddComponent<game::MarukageBall>();
    // Capturing starts after the component is added, so the error has to come from the frames that
    // run next.
    engine::LogCapture log;
    t.RunFrames(2);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "MarukageBall : Shadow has no parent to follow"));
    // With nothing to follow, even the height is left alone: y stays at 1.
    ExpectVecNear(shadow->Node().Position(), {1, 1, 1}, "untouched");
}

}  // namespace
