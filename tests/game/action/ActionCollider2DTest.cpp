/*
 * Checks how game::ActionCollider2D turns 2D trigger and collision events into callbacks, using
 * discs that meet a trigger strip and a solid floor in a headless engine. Each test installs
 * callbacks that append text to a shared log, places a disc, steps frames and then examines the
 * log. A callback has to be in place before the frame in which its event happens, or the log
 * misses it. The parameterised suite at the end plays one scenario for each of the six callbacks,
 * with the handler clearing itself from inside its own call.
 */
#include "engine/physics/Collider2D.h"
#include "game/action/ActionCollider2D.h"
#include "support/PhysicsScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// A 2D world stepped once per frame: a floor, a trigger strip above it and a falling disc.
class Action2DWorld : public ::testing::Test {
protected:
    // The strip spans y 2.5 to 3.5 and the floor's top lies at y 0 (centre -0.5 plus half the
    // height of 1), so a disc dropped from above crosses the strip before it lands. The expected
    // values below rest on this layout and on the 0.02 s frame, which makes 100 steps two seconds.
    Action2DWorld() : e(MakeEngine(assets)) {
        static_cast<engine::HeadlessPlatform&>(e->GetPlatform()).SetFrameSeconds(0.02f);
        floor = e->CreateObject("Floor");
        floor->Node().SetLocalPosition({0, -0.5f, 0});
        auto* floorBox = floor->AddComponent<engine::BoxCollider2D>();
        floorBox->SetSize({20, 1});
        floorAction = floor->AddComponent<game::ActionCollider2D>();
        floorAction->SetCollider(floorBox);
        strip = e->CreateObject("Strip");
        strip->Node().SetLocalPosition({0, 3, 0});
        auto* stripBox = strip->AddComponent<engine::BoxCollider2D>();
        stripBox->SetSize({20, 1});
        stripBox->SetTrigger(true);
        stripAction = strip->AddComponent<game::ActionCollider2D>();
        stripAction->SetCollider(stripBox);
    }
    // The disc's underside starts at 5.5, clear of the strip's top at 3.5, so the enter event
    // comes from the fall and not from the starting pose. No frame runs here; the caller has to
    // step.
    void DropDisc() {
        disc = e->CreateObject("Disc");
        disc->Node().SetLocalPosition({0, 6, 0});
        disc->AddComponent<engine::RigidBody2D>();
        disc->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e->RunFrame();
    }
    int Count(const std::string& text) const { return static_cast<int>(std::count(calls.begin(), calls.end(), text)); }

    // Must stay declared before the engine: members are built in this order and MakeEngine takes
    // the assets, which then also outlive the engine on destruction.
    TempAssets assets;
    std::unique_ptr<engine::Engine> e;
    engine::SceneObject* floor = nullptr;
    engine::SceneObject* strip = nullptr;
    engine::SceneObject* disc = nullptr;
    game::ActionCollider2D* floorAction = nullptr;
    game::ActionCollider2D* stripAction = nullptr;
    std::vector<std::string> calls;
    std::vector<engine::Contact2D> contacts;
};

TEST_F(Action2DWorld, TriggerAndSolidContactsCallTheirCallbacks) {
    stripAction->SetTriggerEnterAction([this](engine::Collider2D& c) { calls.push_back("enter " + c.Owner().Name()); });
    stripAction->SetTriggerStayAction([this](engine::Collider2D&) { calls.push_back("stay"); });
    stripAction->SetTriggerExitAction([this](engine::Collider2D& c) { calls.push_back("exit " + c.Owner().Name()); });
    floorAction->SetCollisionEnterAction([this](const engine::Contact2D& c) {
        calls.push_back("begin " + c.Other().Owner().Name());
        contacts.push_back(c);
    });
    floorAction->SetCollisionStayAction([this](const engine::Contact2D&) { calls.push_back("contact"); });
    floorAction->SetCollisionExitAction([this](const engine::Contact2D&) { calls.push_back("end"); });
    DropDisc();
    Steps(100);
    EXPECT_EQ(Count("enter Disc"), 1);
    EXPECT_EQ(Count("exit Disc"), 1);
    EXPECT_GT(Count("stay"), 2);
    EXPECT_EQ(Count("begin Disc"), 1);
    EXPECT_GT(Count("contact"), 10);
    // An assertion rather than an expectation, because contacts[0] below would be out of range if
    // the list were empty.
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(contacts[0].normalWorld.y, -1.0f, 1e-3f) << "from the disc down towards the floor";
    EXPECT_LT(contacts[0].relativeVelocity.y, -5.0f) << "the disc comes down at the floor";
    EXPECT_FALSE(contacts[0].points.empty());
    EXPECT_NEAR(disc->Node().Position().y, 0.5f, 0.02f) << "rests on the floor";
    // Lifting the resting disc breaks the floor contact. The count covers the whole test, so a
    // single "end" also shows that the contact never broke while the disc lay still.
    disc->Node().SetLocalPosition({0, 10, 0});
    Steps(2);
    EXPECT_EQ(Count("end"), 1);
}

TEST_F(Action2DWorld, WithoutCallbacksContactsHaveNoEffectAndASecondReplacesTheFirst) {
    stripAction->SetTriggerEnterAction([this](engine::Collider2D&) { calls.push_back("first"); });
    stripAction->SetTriggerEnterAction([this](engine::Collider2D&) { calls.push_back("second"); });
    DropDisc();
    Steps(100);
    // Comparing the whole log also shows that stay and exit, for which nothing was set, added
    // nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_FALSE(floorAction->CollisionEnterAction());
}

TEST_F(Action2DWorld, ADisabledColliderProducesNoEvents) {
    stripAction->SetTriggerEnterAction([this](engine::Collider2D&) { calls.push_back("enter"); });
    stripAction->SetColliderEnabled(false);
    DropDisc();
    Steps(100);
    EXPECT_TRUE(calls.empty());
}

// Disables the disc's own collider, not the strip's. The exit is expected with no frame stepped in
// between, so it has to be delivered from within SetEnabled.
TEST_F(Action2DWorld, DisablingWhileOverlappingEndsWithAnExit) {
    stripAction->SetTriggerExitAction([this](engine::Collider2D& c) { calls.push_back("exit " + c.Owner().Name()); });
    disc = e->CreateObject("Disc");
    disc->Node().SetLocalPosition({0, 3, 0});
    // Without gravity the disc stays at the strip's centre, so the overlap still exists when the
    // circle is disabled.
    disc->AddComponent<engine::RigidBody2D>()->SetGravityScale(0.0f);
    auto* circle = disc->AddComponent<engine::CircleCollider2D>();
    Steps(3);
    circle->SetEnabled(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"exit Disc"}));
}

// The counterpart to the test above: when the colliders are switched off through
// SetColliderEnabled on the action component, the exit callbacks stay silent, both at once and in
// the frames that follow.
TEST_F(Action2DWorld, DisablingTheCollidersWithSomethingTouchingRunsNoEndCallbacks) {
    stripAction->SetTriggerEnterAction([this](engine::Collider2D&) { calls.push_back("trigger enter"); });
    stripAction->SetTriggerExitAction([this](engine::Collider2D&) { calls.push_back("trigger exit"); });
    floorAction->SetCollisionEnterAction([this](const engine::Contact2D&) { calls.push_back("collision enter"); });
    floorAction->SetCollisionExitAction([this](const engine::Contact2D&) { calls.push_back("collision exit"); });
    engine::SceneObject* hovering = e->CreateObject("Hovering");
    hovering->Node().SetLocalPosition({0, 3, 0});
    hovering->AddComponent<engine::RigidBody2D>()->SetGravityScale(0.0f);
    hovering->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    engine::SceneObject* resting = e->CreateObject("Resting");
    // The underside starts 0.1 above the floor, so the disc lands within the ten steps. It is well
    // below the strip, which leaves the hovering disc as the strip's one visitor.
    resting->Node().SetLocalPosition({5, 0.6f, 0});
    resting->AddComponent<engine::RigidBody2D>();
    resting->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    Steps(10);
    // Both contacts must really have begun; otherwise the zero exit counts below would prove
    // nothing.
    ASSERT_EQ(Count("trigger enter"), 1);
    ASSERT_EQ(Count("collision enter"), 1);
    stripAction->SetColliderEnabled(false);
    floorAction->SetColliderEnabled(false);
    Steps(10);  // the resting disc falls where the floor was
    EXPECT_EQ(Count("trigger exit"), 0);
    EXPECT_EQ(Count("collision exit"), 0);
}

// One of the six callbacks: where it sits and how to set it from a plain body (empty clears it).
struct Callback2D {
    const char* name;
    bool onStrip;  // the trigger strip, or else the floor
    // A plain function pointer lets setters with two different callback signatures share one
    // table.
    void (*set)(game::ActionCollider2D&, std::function<void()> body);
};

// An empty body is passed on as nullptr. Wrapping it in the lambda would give a non-empty action
// that throws std::bad_function_call when it runs.
template <auto Setter>
void SetTrigger(game::ActionCollider2D& a, std::function<void()> body) {
    (a.*Setter)(body ? game::ActionCollider2D::TriggerAction([body](engine::Collider2D&) { body(); }) : nullptr);
}

template <auto Setter>
void SetContact(game::ActionCollider2D& a, std::function<void()> body) {
    (a.*Setter)(body ? game::ActionCollider2D::ContactAction([body](const engine::Contact2D&) { body(); }) : nullptr);
}

class Action2DOwnCallback : public Action2DWorld, public ::testing::WithParamInterface<Callback2D> {};

// Passes only if the component keeps the running closure alive until it returns, even though the
// handler has already removed it.
TEST_P(Action2DOwnCallback, AHandlerThatClearsItsOwnCallbackStillReadsWhatItCaptured) {
    const Callback2D& c = GetParam();
    game::ActionCollider2D& target = c.onStrip ? *stripAction : *floorAction;
    // Long enough to live on the heap: a closure freed while it runs is a use-after-free.
    std::string captured(64, 'c');
    // The string is captured by value so that it belongs to the closure, and it is read only after
    // the callback is cleared; swapping those two steps would test nothing.
    c.set(target, [this, &target, set = c.set, captured] {
        set(target, nullptr);
        calls.push_back(captured);
    });
    DropDisc();
    Steps(100);
    // The exit cases for the floor need this move, since x 50 is far outside its range of -10 to
    // 10. The other callbacks have had their event by now.
    disc->Node().SetLocalPosition({50, 10, 0});  // away from both: the contact ends
    Steps(2);
    // Exactly one entry shows that the clearing took effect: a stay callback still in place would
    // add one for every further frame of contact.
    EXPECT_EQ(calls, (std::vector<std::string>{captured}));
}

// The last argument names each case after its table entry, so the names must be unique and made of
// characters that GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(
    Events, Action2DOwnCallback,
    ::testing::Values(Callback2D{"TriggerEnter", true, SetTrigger<&game::ActionCollider2D::SetTriggerEnterAction>},
                      Callback2D{"TriggerStay", true, SetTrigger<&game::ActionCollider2D::SetTriggerStayAction>},
                      Callback2D{"TriggerExit", true, SetTrigger<&game::ActionCollider2D::SetTriggerExitAction>},
                      Callback2D{"CollisionEnter", false, SetContact<&game::ActionCollider2D::SetCollisionEnterAction>},
                      Callback2D{"CollisionStay", false, SetContact<&game::ActionCollider2D::SetCollisionStayAction>},
                      Callback2D{"CollisionExit", false, SetContact<&game::ActionCollider2D::SetCollisionExitAction>}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
