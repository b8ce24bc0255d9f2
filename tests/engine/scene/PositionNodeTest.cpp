/*
 * Checks that a node's world pose, version and listeners follow changes made anywhere above it in
 * the hierarchy. World poses are worked out lazily, so the tests move parents both with and
 * without reads in between, where a node that is already dirty could miss a later move. The engine
 * is held by the fixture and outlives each test body, so a listener on the stack has to be removed
 * before its test returns.
 */
#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <set>

namespace {

struct CountingListener : engine::NodeListener {
    void OnNodeMoved(engine::PositionNode&) override { ++moves; }
    int moves = 0;
};

// Allows for the rounding of a rotation by 90 degrees, whose float sine and cosine are not exact.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class PositionNodeTest : public ::testing::Test {
protected:
    // A second call would replace the engine and leave references and objects from the first one
    // dangling.
    engine::Engine& MakeEngine() {
        engine::EngineOptions options;
        options.assetsRoot = ROADWHEEL_ASSETS_DIR;
        m_engine = std::make_unique<engine::Engine>(std::move(options));
        return *m_engine;
    }
    std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(PositionNodeTest, AGrandchildsWorldPoseFollowsEveryParentMoveWhetherReadBetweenOrNot) {
    engine::Engine& e = MakeEngine();
    engine::SceneObject* root = e.CreateObject("Root");
    engine::SceneObject* child = e.CreateObject("Child", root);
    engine::SceneObject* leaf = e.CreateObject("Leaf", child);
    child->Node().SetLocalPosition({0, 0, 2});
    leaf->Node().SetLocalPosition({1, 0, 0});
    ExpectNear(leaf->Node().Position(), {1, 0, 2});

    root->Node().SetLocalPosition({10, 0, 0});
    ExpectNear(leaf->Node().Position(), {11, 0, 2});
    // Moved twice with no read between: the second move finds the leaf dirty already.
    root->Node().SetLocalPosition({20, 0, 0});
    // A quarter turn about y takes +z to +x and +x to -z. The child, 3 along z, lands at 20 + 3 =
    // 23 on x, and the leaf's offset of 1 along x becomes -1 on z.
    root->Node().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    child->Node().SetLocalPosition({0, 0, 3});
    ExpectNear(child->Node().Position(), {23, 0, 0});
    ExpectNear(leaf->Node().Position(), {23, 0, -1});
    root->Node().SetLocalPosition({0, 5, 0});
    ExpectNear(leaf->Node().Position(), {3, 5, -1});
}

TEST_F(PositionNodeTest, ADescendantsVersionMovesOnWithEachParentMoveEvenWhileItIsDirty) {
    engine::Engine& e = MakeEngine();
    engine::SceneObject* root = e.CreateObject("Root");
    engine::SceneObject* leaf = e.CreateObject("Leaf", e.CreateObject("Child", root));
    // Starts with the version before any move, so five moves must give six different values.
    std::set<std::uint64_t> seen{leaf->Node().Version()};
    for (int i = 1; i <= 5; ++i) {
        root->Node().SetLocalPosition({static_cast<float>(i), 0, 0});
        // insert reports false for a version seen before. The position is never read in this loop,
        // so the leaf stays dirty from the first move on.
        EXPECT_TRUE(seen.insert(leaf->Node().Version()).second) << "move " << i;
    }
    std::uint64_t still = leaf->Node().Version();
    EXPECT_EQ(leaf->Node().Version(), still) << "nothing moved, so the version stands";
}

TEST_F(PositionNodeTest, AListenerBelowADirtyNodeHearsEveryRealMoveOfAParent) {
    engine::Engine& e = MakeEngine();
    engine::SceneObject* root = e.CreateObject("Root");
    engine::SceneObject* child = e.CreateObject("Child", root);
    engine::SceneObject* leaf = e.CreateObject("Leaf", child);
    CountingListener listener;
    leaf->Node().AddListener(listener);
    root->Node().SetLocalPosition({1, 0, 0});
    root->Node().SetLocalPosition({2, 0, 0});
    root->Node().SetLocalPosition({2, 0, 0});  // the value it has: no move
    child->Node().SetLocalPosition({0, 1, 0});
    // Two real root moves and one child move. The leaf's pose is not read between them, so a
    // notice that stopped at dirty nodes would give fewer.
    EXPECT_EQ(listener.moves, 3);
    leaf->Node().RemoveListener(listener);
    root->Node().SetLocalPosition({3, 0, 0});
    EXPECT_EQ(listener.moves, 3);
}

TEST_F(PositionNodeTest, AMovedObjectHearsItsNewParentAndNotItsOldOne) {
    engine::Engine& e = MakeEngine();
    engine::SceneObject* oldParent = e.CreateObject("Old");
    engine::SceneObject* newParent = e.CreateObject("New");
    engine::SceneObject* moved = e.CreateObject("Moved", oldParent);
    CountingListener listener;
    moved->Node().AddListener(listener);
    std::uint64_t before = moved->Node().Version();
    // The new parent moves away first, so that changing parents really changes the world position.
    newParent->Node().SetLocalPosition({0, 0, 7});
    // With false the local position stays at zero, so the object jumps to its new parent at z 7
    // instead of keeping its place in the world.
    moved->SetParent(newParent, false);
    EXPECT_NE(moved->Node().Version(), before);
    ExpectNear(moved->Node().Position(), {0, 0, 7});
    // Taken after the change of parent, as the test does not fix how many notices that change
    // itself gives.
    int heard = listener.moves;
    oldParent->Node().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(listener.moves, heard);
    newParent->Node().SetLocalPosition({0, 0, 8});
    EXPECT_EQ(listener.moves, heard + 1);
    ExpectNear(moved->Node().Position(), {0, 0, 8});
    moved->Node().RemoveListener(listener);
}

TEST_F(PositionNodeTest, AWorldMatrixIsExactlyTheProductOfEachLevelsTranslationRotationAndScale) {
    struct Level {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    const Level levels[] = {
        {{12.5f, -0.25f, 300.1f}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.2f, 1, -0.4f))), {1, 1, 1}},
        {{-1.3f, 0.75f, 2.2f}, glm::angleAxis(-2.9f, glm::vec3(0, 1, 0)), {2, 0.5f, 3}},
        {{0.1f, 0.2f, -0.3f}, glm::angleAxis(1.1f, glm::normalize(glm::vec3(1, 0.3f, 0.5f))), {-1, 1.5f, 0.25f}},
    };
    engine::Engine& e = MakeEngine();
    engine::SceneObject* object = nullptr;
    glm::mat4 expected(1.0f);
    for (const Level& level : levels) {
        // The first object has no parent and each later one hangs under the one before, so the
        // levels form a chain.
        object = e.CreateObject("Level", object);
        object->Node().SetLocalPosition(level.position);
        object->Node().SetLocalRotation(level.rotation);
        object->Node().SetLocalScale(level.scale);
        // The rotation is read back from the node, so the product uses the value the node really
        // holds.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), level.position) *
                          glm::mat4_cast(object->Node().LocalRotation()) * glm::scale(glm::mat4(1.0f), level.scale);
        // Multiplied on from the parent's product, level by level: float products are not
        // associative, so grouping them differently could change the last bits that the exact
        // comparison looks at.
        expected = expected * local;
        const glm::mat4& world = object->Node().LocalToWorld();
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                // Equal to the last bit: physics reads these poses, and runs must repeat exactly.
                EXPECT_EQ(world[column][row], expected[column][row]) << "column " << column << " row " << row;
            }
        }
    }
}

}  // namespace
