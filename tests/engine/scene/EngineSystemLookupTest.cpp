/*
 * Checks that an engine system is looked up by its exact type, that a type not added gives null,
 * and that adding a type again replaces the earlier instance.
 */
#include "engine/engine/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

namespace {

struct Probe : engine::EngineSystem {
    explicit Probe(int id) : id(id) {}
    int id;
};
struct NeverAdded : engine::EngineSystem {};

TEST(EngineSystemLookup, ASystemIsFoundByItsTypeAnAbsentOneIsNotAndOneAddedAgainReplacesTheFirst) {
    testing_support::TempAssets assets;
    auto engine = testing_support::MakeEngine(assets.Root());
    EXPECT_NE(engine->System<engine::PhysicsSystem>(), nullptr) << "an engine system";
    EXPECT_EQ(engine->System<Probe>(), nullptr);
    Probe& first = engine->AddSystem<Probe>(1);
    EXPECT_EQ(engine->System<Probe>(), &first);
    Probe& second = engine->AddSystem<Probe>(2);
    ASSERT_NE(engine->System<Probe>(), nullptr);
    // An id of 2 can come only from the second Probe; `first` is not read after the replacement.
    EXPECT_EQ(engine->System<Probe>()->id, second.id);
    EXPECT_EQ(engine->System<NeverAdded>(), nullptr);
}

}  // namespace
