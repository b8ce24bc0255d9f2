/*
 * Checks that game::ActionCollider forwards the enter, stay and exit events of a 3D trigger volume
 * to its callbacks, and what happens when callbacks are replaced, cleared or silenced. A kinematic
 * mover is placed inside the zone and taken out again, while the callbacks write to a shared log
 * whose exact content is compared. The last two tests loop over a table of the three setters
 * within one world, so each round has to leave its callback cleared for the next.
 */
#include "engine/physics/SphereCollider.h"
#include "game/action/ActionCollider.h"
#include "support/PhysicsScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

class ActionColliderWorld : public ::testing::Test {
protected:
    ActionColliderWorld() : e(MakeEngine(assets)) {
        static_cast<engine::HeadlessPlatform&>(e->GetPlatform()).SetFrameSeconds(0.02f);
        engine::SceneObject* zone = AddTriggerBox(*e, "Zone", {0, 0, 0}, {4, 4, 4});
        volume = zone->GetComponent<engine::BoxCollider>();
        action = zone->AddComponent<game::ActionCollider>();
        action->SetCollider(volume);
        mover = e->CreateObject("Mover");
        mover->Node().SetLocalPosition({10, 0, 0});
        // Kinematic, so the mover stays where the tests put it instead of falling out of the zone.
        mover->AddComponent<engine::RigidBody>()->SetKinematic(true);
        mover->AddComponent<engine::SphereCollider>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e->RunFrame();
    }
    // Gives one full visit: three frames inside produce one enter and two stays, and the frame
    // after leaving produces the exit. It ends with the mover outside, so it can be called again
    // for a fresh visit.
    void PassThrough() {
        mover->Node().SetLocalPosition({0, 0, 0});
        Steps(3);
        mover->Node().SetLocalPosition({10, 0, 0});
        Steps(1);
    }
    TempAssets assets;
    std::unique_ptr<engine::Engine> e;
    engine::BoxCollider* volume = nullptr;
    game::ActionCollider* action = nullptr;
    engine::SceneObject* mover = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ActionColliderWorld, CallsEachSetCallbackWithTheOtherCollider) {
    action->SetEnterAction([this](engine::Collider& c) { calls.push_back("enter " + c.Owner().Name()); });
    action->SetStayAction([this](engine::Collider& c) { calls.push_back("stay " + c.Owner().Name()); });
    action->SetExitAction([this](engine::Collider& c) { calls.push_back("exit " + c.Owner().Name()); });
    PassThrough();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Mover", "stay Mover", "stay Mover", "exit Mover"}));
}

TEST_F(ActionColliderWorld, WithoutCallbacksContactsHaveNoEffect) {
    action->SetEnterAction([this](engine::Collider&) { calls.push_back("enter"); });
    action->ResetEnterAction();
    // Stay and exit were never set and enter was reset, so the visit runs with all three callbacks
    // empty.
    PassThrough();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ActionColliderWorld, ASecondCallbackReplacesTheFirst) {
    action->SetEnterAction([this](engine::Collider&) { calls.push_back("first"); });
    action->SetEnterAction([this](engine::Collider&) { calls.push_back("second"); });
    PassThrough();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(ActionColliderWorld, ADisabledVolumeRunsNoCallbacks) {
    action->SetEnterAction([this](engine::Collider&) { calls.push_back("enter"); });
    action->SetColliderEnabled(false);
    EXPECT_FALSE(volume->Enabled());
    EXPECT_TRUE(action->Enabled()) << "the component itself stays enabled";
    PassThrough();
    EXPECT_TRUE(calls.empty());
    // The callback set before disabling is still installed, so enabling the volume is enough for
    // the next visit to be reported.
    action->SetColliderEnabled(true);
    PassThrough();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter"}));
}

// The exit has to stay silent at three moments: when the volume is disabled, during the frames
// after that, and when the mover finally leaves.
TEST_F(ActionColliderWorld, DisablingTheVolumeWithSomethingInsideRunsNoExitCallback) {
    action->SetEnterAction([this](engine::Collider& c) { calls.push_back("enter " + c.Owner().Name()); });
    action->SetExitAction([this](engine::Collider& c) { calls.push_back("exit " + c.Owner().Name()); });
    mover->Node().SetLocalPosition({0, 0, 0});
    Steps(3);
    action->SetColliderEnabled(false);
    Steps(3);
    mover->Node().SetLocalPosition({10, 0, 0});
    Steps(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter Mover"}));
}

// One of the three callbacks: how to set it from a plain body (empty clears it).
struct Callback {
    const char* event;
    void (*set)(game::ActionCollider&, std::function<void()> body);
};

// All three setters take the same Action type, so the parameter can spell out the exact member
// signature. An empty body becomes nullptr and clears the callback.
template <void (game::ActionCollider::*Setter)(game::ActionCollider::Action)>
void Set(game::ActionCollider& a, std::function<void()> body) {
    (a.*Setter)(body ? game::ActionCollider::Action([body](engine::Collider&) { body(); }) : nullptr);
}

const Callback kCallbacks[] = {
    {"enter", Set<&game::ActionCollider::SetEnterAction>},
    {"stay", Set<&game::ActionCollider::SetStayAction>},
    {"exit", Set<&game::ActionCollider::SetExitAction>},
};

// Long enough to live on the heap: a closure freed while it runs is a use-after-free the
// sanitizer build reports.
const std::string kCaptured(64, 'c');

TEST_F(ActionColliderWorld, AHandlerThatClearsItsOwnCallbackStillReadsWhatItCaptured) {
    for (const Callback& c : kCallbacks) {
        SCOPED_TRACE(c.event);
        calls.clear();
        // The closure holds its own copies of the setter and the text, so reading the text after
        // the clearing call touches memory owned by the closure being run.
        c.set(*action, [this, set = c.set, text = kCaptured] {
            set(*action, nullptr);
            calls.push_back(text);
        });
        PassThrough();
        EXPECT_EQ(calls, (std::vector<std::string>{kCaptured})) << "called once, then cleared";
        // A second visit shows that the callback stays cleared. For stay, the first visit already
        // tests this, as its third frame would have added another entry.
        PassThrough();
        EXPECT_EQ(calls.size(), 1u);
    }
}

// The old handler must finish with its captures intact after a new one has taken its place, and
// setting the new one must not run it at once: the old text comes first in the log.
TEST_F(ActionColliderWorld, AHandlerThatReplacesItsOwnCallbackRunsToTheEndAndTheNewOneRunsNext) {
    for (const Callback& c : kCallbacks) {
        SCOPED_TRACE(c.event);
        calls.clear();
        c.set(*action, [this, set = c.set, text = kCaptured] {
            set(*action, [this, set] {
                // The replacement removes itself so that the next round starts clean. For enter
                // and exit it runs on the second visit; for stay it already runs on the third
                // frame of the first, and the second visit adds nothing.
                calls.push_back("replacement");
                set(*action, nullptr);
            });
            calls.push_back(text);
        });
        PassThrough();
        PassThrough();
        EXPECT_EQ(calls, (std::vector<std::string>{kCaptured, "replacement"}));
    }
}

}  // namespace
