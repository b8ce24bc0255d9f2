/*
 * Checks that moving a child to the front or end of its parent's children keeps the others in
 * order, and that a parentless object accepts both calls unchanged. Order reads the result from
 * the objects and from their position nodes, which must agree.
 */
#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the child names into one string, so an order can be compared as text such as "BCDA".
std::string Order(const engine::SceneObject& parent) {
    std::string names;
    for (const auto& child : parent.Children()) names += child->Name();
    std::string nodes;
    for (const engine::PositionNode* node : parent.Node().Children()) nodes += node->Owner().Name();
    EXPECT_EQ(names, nodes) << "objects and position nodes disagree";
    return names;
}

TEST(SiblingOrder, MovingToTheFrontOrEndKeepsTheOthersInOrder) {
    struct Case {
        const char* moved;
        bool last;
        const char* order;
    };
    // Each case starts from ABCD: moving A last gives BCDA, moving D first gives DABC. The last
    // two move a child already in its place.
    const Case cases[] = {{"A", true, "BCDA"},  {"D", false, "DABC"}, {"B", true, "ACDB"},
                          {"C", false, "CABD"}, {"D", true, "ABCD"},  {"A", false, "ABCD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        // A new engine for each case, so no move builds on an earlier one.
        engine::EngineOptions options;
        options.assetsRoot = ROADWHEEL_ASSETS_DIR;
        engine::Engine e(std::move(options));
        engine::SceneObject* parent = e.CreateObject("Parent");
        for (const char* name : {"A", "B", "C", "D"}) e.CreateObject(name, parent);
        engine::SceneObject* moved = parent->Find(c.moved);
        if (c.last) {
            moved->SetAsLastSibling();
        } else {
            moved->SetAsFirstSibling();
        }
        EXPECT_EQ(Order(*parent), c.order);
        EXPECT_EQ(moved->Parent(), parent);
    }
}

TEST(SiblingOrder, AnObjectAtTheTopOfItsSceneStaysWhereItIs) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine e(std::move(options));
    engine::SceneObject* top = e.CreateObject("Top");
    top->SetAsFirstSibling();
    top->SetAsLastSibling();
    EXPECT_EQ(top->Parent(), nullptr);
}

}  // namespace
