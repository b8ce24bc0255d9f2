/*
 * Checks that handles follow the life of their target: they give its address while it lives and
 * null once it is destroyed, with no call made on them in between. The copy, the base-typed handle
 * and the reassigned one are all made before that, because each has to notice by itself.
 */
#include "engine/core/Handle.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Target : engine::Object {};

TEST(HandleTest, AHandleItsCopiesAndItsBaseFormReadTheTargetWhileItLivesAndEmptyOnceItIsDestroyed) {
    auto target = std::make_unique<Target>();
    auto other = std::make_unique<Target>();
    engine::Handle<Target> handle(target.get());
    engine::Handle<Target> copy = handle;
    engine::Handle<engine::Object> asBase = handle;
    // Starts on another live object, so the assignment below has a real target to replace.
    engine::Handle<Target> reassigned(other.get());
    EXPECT_EQ(handle.Get(), target.get());
    EXPECT_EQ(copy.Get(), target.get());
    EXPECT_EQ(asBase.Get(), target.get());
    reassigned = handle;
    EXPECT_EQ(reassigned.Get(), target.get());

    target.reset();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(asBase.Get(), nullptr);
    EXPECT_EQ(reassigned.Get(), nullptr);
    EXPECT_TRUE(engine::Handle<Target>().IsEmpty());
    EXPECT_TRUE(engine::Handle<Target>(nullptr).IsEmpty());
    EXPECT_EQ(engine::Handle<Target>(other.get()).Get(), other.get()) << "another target lives on";
}

}  // namespace
