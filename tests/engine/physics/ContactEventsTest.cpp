/*
 * Runs small physics scenes in a headless engine, frame by frame, and checks which trigger and
 * contact events reach the objects on both sides, and where bodies are drawn between physics
 * steps. An EventLog added to an object turns its callbacks into strings such as "enter Ball",
 * which the tests count or read from the front or back. The ContactEvents fixture makes a frame as
 * long as a physics step, so frames run equal steps taken. Two interpolation tests use MovingBall
 * with half that frame and compare the node's position, the Bullet body's and the one StepProbe
 * saw.
 */
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "support/PhysicsScene.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Writes every trigger and contact event its object receives.
class EventLog : public engine::Component {
public:
    // The text is the event word, a space and the other object's name: when a ball enters a zone,
    // the zone logs "enter Ball" and the ball logs "enter Zone".
    void OnTriggerEnter(engine::Collider& other) override { Add("enter", other); }
    void OnTriggerStay(engine::Collider& other) override { Add("stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Add("exit", other); }
    // Solid contacts have words of their own. A lasting one is logged as "contact", which keeps it
    // apart from the "stay" of a trigger.
    void OnContactBegin(const engine::Contact& c) override { AddContact("begin", c); }
    void OnContactStay(const engine::Contact& c) override { AddContact("contact", c); }
    void OnContactEnd(const engine::Contact& c) override { AddContact("end", c); }

    // Compares whole strings, so asking for "enter Ball" does not count "enter Ball1".
    int Count(const std::string& text) const { return static_cast<int>(std::count(events.begin(), events.end(), text)); }

    std::vector<std::string> events;
    // Copies taken in the contact callbacks alone. Trigger events add nothing here, so an index
    // into this list need not match the same index in events.
    std::vector<engine::Contact> contacts;

private:
    // Objects are told apart by name only, so those in one scene need different names for the
    // counts to mean anything.
    void Add(const char* what, engine::Collider& other) { events.push_back(std::string(what) + " " + other.Owner().Name()); }
    void AddContact(const char* what, const engine::Contact& c) {
        events.push_back(std::string(what) + " " + c.Other().Owner().Name());
        contacts.push_back(c);
    }
};

class ContactEvents : public ::testing::Test {
protected:
    ContactEvents() : e(MakeEngine(assets)) {
        // The cast is unchecked and relies on MakeEngine building its engine on a
        // HeadlessPlatform.
        auto& platform = static_cast<engine::HeadlessPlatform&>(e->GetPlatform());
        platform.SetFrameSeconds(0.02f);  // one physics step per frame
    }
    // A dynamic 1 m box at height y.
    engine::SceneObject* Ball(const std::string& name, float y) {
        engine::SceneObject* ball = e->CreateObject(name);
        ball->Node().SetLocalPosition({0, y, 0});
        ball->AddComponent<engine::RigidBody>();
        // With radius 0.5 the centre comes to rest at y = 0.5 on a floor whose top is at y = 0.
        ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        return ball;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e->RunFrame();
    }

    // Declared before the engine because members are built in this order and destroyed in reverse:
    // MakeEngine needs the assets, and they outlive the engine.
    TempAssets assets;
    std::unique_ptr<engine::Engine> e;
};

TEST_F(ContactEvents, ABodyFallingThroughATriggerEntersStaysAndExitsOnBothSides) {
    // Sizes are full extents, so the zone spans y = 4 to 6. The ball of radius 0.5 overlaps it
    // while its centre is between 6.5 and 3.5.
    engine::SceneObject* zone = AddTriggerBox(*e, "Zone", {0, 5, 0}, {4, 2, 4});
    auto* zoneLog = zone->AddComponent<EventLog>();
    engine::SceneObject* ball = Ball("Ball", 8);
    auto* ballLog = ball->AddComponent<EventLog>();
    // 150 frames of 0.02 s are 3 s, time enough to fall from y = 8 right through the zone.
    Steps(150);
    ASSERT_FALSE(zoneLog->events.empty());
    EXPECT_EQ(zoneLog->events.front(), "enter Ball");
    EXPECT_EQ(zoneLog->Count("enter Ball"), 1);
    EXPECT_EQ(zoneLog->Count("exit Ball"), 1);
    EXPECT_GT(zoneLog->Count("stay Ball"), 3);
    EXPECT_EQ(zoneLog->events.back(), "exit Ball");
    EXPECT_EQ(ballLog->Count("enter Zone"), 1);
    EXPECT_EQ(ballLog->Count("exit Zone"), 1);
    // Both sides must get the same number of stays, one for one, although the exact number depends
    // on how fast the ball falls.
    EXPECT_EQ(ballLog->Count("stay Zone"), zoneLog->Count("stay Ball"));
}

TEST_F(ContactEvents, SolidContactBeginsStaysAndEndsWithPointsNormalAndVelocity) {
    // The ground is 1 m thick and centred at -0.5, which puts its top at y = 0, the height
    // expected of the contact point below.
    engine::SceneObject* ground = AddStaticBox(*e, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* groundLog = ground->AddComponent<EventLog>();
    engine::SceneObject* ball = Ball("Ball", 3);
    auto* ballLog = ball->AddComponent<EventLog>();
    Steps(100);
    // A bounce may begin the contact more than once, so the count is a lower bound. It is an
    // assertion because front() needs a logged contact.
    ASSERT_GE(ballLog->Count("begin Ground"), 1);
    // This refers into a growing vector. A later step that logs another contact may move the
    // elements, so it is read only before the next call of Steps.
    const engine::Contact& first = ballLog->contacts.front();
    EXPECT_EQ(&first.Other().Owner(), ground);
    EXPECT_EQ(&first.This().Owner(), ball);
    ASSERT_FALSE(first.points.empty());
    EXPECT_NEAR(first.normalWorld.y, 1.0f, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(first.points.front().pointWorld.y, 0.0f, 0.05f);
    // The velocity is the other side's minus this side's. With the ground at rest and the ball
    // falling at 7 m/s, y is 0 - (-7) = 7.
    EXPECT_GT(first.relativeVelocity.y, 5.0f) << "the ground rises towards the falling ball";
    // The ground's record of the same contact has the two sides swapped, so its normal points
    // down, from the ball towards the ground.
    EXPECT_NEAR(groundLog->contacts.front().normalWorld.y, -1.0f, 1e-3f);
    EXPECT_GT(ballLog->Count("contact Ground"), 10);

    ball->Node().SetLocalPosition({0, 10, 0});  // lifted away by code
    // Two steps are too short for the ball to fall back from y = 10, so the end stays the last
    // event on both sides.
    Steps(2);
    EXPECT_EQ(ballLog->events.back(), "end Ground");
    // An end is still delivered as a Contact, but with no points, so a handler must not read
    // points.front() there.
    EXPECT_TRUE(ballLog->contacts.back().points.empty());
    EXPECT_EQ(groundLog->events.back(), "end Ball");
}

TEST_F(ContactEvents, MoreTouchingPairsThanTheWorldsContactPoolsHoldAllBeginAndHoldTheirBodies) {
    engine::SceneObject* ground = AddStaticBox(*e, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto* groundLog = ground->AddComponent<EventLog>();
    constexpr int kSide = 18;  // 324 balls on the ground, more pairs than the pools are made for
    std::vector<engine::SceneObject*> balls;
    for (int i = 0; i < kSide * kSide; ++i) {
        engine::SceneObject* ball = Ball("Ball" + std::to_string(i), 1.0f);
        // Fills a grid row by row with a spacing of 2: i = 19 gives column 1 and row 1, so x = z =
        // -15. Centres run from -17 to 17, inside the ground's 40 m, and the gaps of 1 m between
        // balls keep them from touching each other.
        ball->Node().SetLocalPosition({-17.0f + 2.0f * static_cast<float>(i % kSide), 1.0f,
                                       -17.0f + 2.0f * static_cast<float>(i / kSide)});
        balls.push_back(ball);
    }
    Steps(60);
    // rfind with start 0 can match only at the beginning, which makes it a prefix test. It counts
    // events and not distinct balls, so the equality below also fails if a ball loses the ground
    // and begins again.
    int begun = static_cast<int>(std::count_if(groundLog->events.begin(), groundLog->events.end(),
                                               [](const std::string& event) { return event.rfind("begin ", 0) == 0; }));
    EXPECT_EQ(begun, kSide * kSide);
    // A ball whose contact did not hold would sink below the ground's top instead of resting at
    // its radius of 0.5.
    for (engine::SceneObject* ball : balls) EXPECT_NEAR(ball->Node().Position().y, 0.5f, 0.05f) << ball->Name();
}

TEST_F(ContactEvents, ADisabledColliderGivesNoEvents) {
    engine::SceneObject* zone = AddTriggerBox(*e, "Zone", {0, 5, 0}, {4, 2, 4});
    // Disabled before the first frame, so there is no earlier overlap that could still owe an
    // exit.
    zone->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    auto* zoneLog = zone->AddComponent<EventLog>();
    engine::SceneObject* ball = Ball("Ball", 8);
    auto* ballLog = ball->AddComponent<EventLog>();
    Steps(150);
    EXPECT_TRUE(zoneLog->events.empty());
    EXPECT_TRUE(ballLog->events.empty());
}

TEST_F(ContactEvents, DisablingAColliderWhileOverlappingGivesTheOtherSideItsExitAtOnceAndItsOwnObjectNone) {
    engine::SceneObject* zone = AddTriggerBox(*e, "Zone", {0, 0, 0}, {10, 10, 10});
    auto* zoneLog = zone->AddComponent<EventLog>();
    engine::SceneObject* ball = Ball("Ball", 0);
    // A kinematic body is not pulled by gravity, so the ball stays inside the zone for as long as
    // the test runs.
    ball->GetComponent<engine::RigidBody>()->SetKinematic(true);
    auto* ballLog = ball->AddComponent<EventLog>();
    Steps(3);
    ASSERT_EQ(zoneLog->events.front(), "enter Ball");
    ASSERT_EQ(ballLog->events.front(), "enter Zone");
    // No frame runs between this call and the checks below, so the exit has to be delivered from
    // within SetEnabled.
    ball->GetComponent<engine::SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(zoneLog->events.back(), "exit Ball");
    EXPECT_EQ(ballLog->Count("exit Zone"), 0) << "a disabled collider produces no events";
    std::size_t count = zoneLog->events.size();
    Steps(5);
    EXPECT_EQ(zoneLog->events.size(), count) << "no events while disabled";
    // Enabling it again counts as a new overlap: the zone gets a second enter and not a stay.
    ball->GetComponent<engine::SphereCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(zoneLog->events.back(), "enter Ball");
}

TEST_F(ContactEvents, AnObjectDestroyedWhileOverlappingGivesTheOtherSideItsExit) {
    engine::SceneObject* zone = AddTriggerBox(*e, "Zone", {0, 0, 0}, {10, 10, 10});
    auto* zoneLog = zone->AddComponent<EventLog>();
    engine::SceneObject* ball = Ball("Ball", 0);
    ball->GetComponent<engine::RigidBody>()->SetKinematic(true);
    Steps(3);
    // Only marks the ball for destruction. The zone's last event is therefore still one from the
    // steps before, until the next frame has ended.
    ball->Destroy();
    EXPECT_NE(zoneLog->events.back(), "exit Ball") << "destruction happens at the end of the frame";
    Steps(1);
    EXPECT_EQ(zoneLog->events.back(), "exit Ball");
    EXPECT_EQ(zoneLog->Count("exit Ball"), 1);
    // The pair itself must be gone too. One left behind would keep referring to a destroyed
    // collider, and could report the exit again in the steps that follow.
    EXPECT_EQ(e->System<engine::PhysicsSystem>()->Contacts().PairCount(), 0u);
    Steps(3);
    EXPECT_EQ(zoneLog->Count("exit Ball"), 1);
}

TEST_F(ContactEvents, TwoStaticCollidersNeverMeet) {
    engine::SceneObject* zone = AddTriggerBox(*e, "Zone", {0, 0, 0}, {10, 10, 10});
    auto* zoneLog = zone->AddComponent<EventLog>();
    // The wall lies wholly inside the zone but neither object has a RigidBody, so the overlap
    // alone must not produce an event.
    AddStaticBox(*e, "Wall", {0, 0, 0}, {1, 1, 1});
    Steps(5);
    EXPECT_TRUE(zoneLog->events.empty());
}

TEST_F(ContactEvents, MovingAStaticColliderMovesItsVolume) {
    engine::SceneObject* zone = AddTriggerBox(*e, "Zone", {50, 0, 0}, {4, 4, 4});
    auto* zoneLog = zone->AddComponent<EventLog>();
    engine::SceneObject* ball = Ball("Ball", 0);
    ball->GetComponent<engine::RigidBody>()->SetKinematic(true);
    Steps(3);
    EXPECT_TRUE(zoneLog->events.empty());
    // The zone spanned x = 48 to 52 and now spans -2 to 2, around the ball. The next step must
    // pick up the node's new position although the zone has no body.
    zone->Node().SetLocalPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(zoneLog->events.back(), "enter Ball");
}

TEST_F(ContactEvents, ColliderSizeFollowsTheObjectsScale) {
    engine::SceneObject* zone = AddTriggerBox(*e, "Zone", {3, 0, 0}, {1, 1, 1});
    zone->Node().SetLocalScale({5, 1, 1});  // reaches x = 0.5 .. 5.5
    auto* zoneLog = zone->AddComponent<EventLog>();
    engine::SceneObject* ball = Ball("Ball", 0);
    ball->Node().SetLocalScale({0.2f, 0.2f, 0.2f});  // radius 0.1 at x = 0
    ball->GetComponent<engine::RigidBody>()->SetKinematic(true);
    Steps(2);
    EXPECT_TRUE(zoneLog->events.empty());
    // The ball now reaches x = 0.45 + 0.1 = 0.55, just past the zone's edge at 0.5. Without its
    // scale the zone would begin at 2.5 and nothing would enter.
    ball->Node().SetLocalPosition({0.45f, 0, 0});
    Steps(1);
    EXPECT_EQ(zoneLog->events.back(), "enter Ball");
}

TEST_F(ContactEvents, ChildCollidersOfARigidBodyReportTheirOwnObjectsAndTheBodys) {
    engine::SceneObject* zone = AddTriggerBox(*e, "Zone", {0, 0, 0}, {2, 2, 2});
    auto* zoneLog = zone->AddComponent<EventLog>();
    engine::SceneObject* cart = e->CreateObject("Cart");
    cart->Node().SetLocalPosition({-5, 0, 0});
    auto* body = cart->AddComponent<engine::RigidBody>();
    body->SetKinematic(true);
    auto* cartLog = cart->AddComponent<EventLog>();
    // As a child of the cart, the bumper belongs to the cart's body. At first it is centred at x =
    // -5 + 2.5 = -2.5, outside the zone's -1 to 1.
    engine::SceneObject* bumper = e->CreateObject("Bumper", cart);
    bumper->Node().SetLocalPosition({2.5f, 0, 0});
    bumper->SetTag("Player");
    bumper->AddComponent<engine::BoxCollider>();
    auto* bumperLog = bumper->AddComponent<EventLog>();
    Steps(2);
    EXPECT_TRUE(zoneLog->events.empty());
    cart->Node().SetLocalPosition({-2, 0, 0});  // bumper now at x = 0.5
    Steps(1);
    EXPECT_EQ(zoneLog->events.back(), "enter Bumper");
    EXPECT_EQ(bumperLog->events.back(), "enter Zone");
    // The cart has no collider of its own, yet it hears of the zone because it owns the body. The
    // zone is told of the collider's object, "Bumper", and not of the cart.
    EXPECT_EQ(cartLog->events.back(), "enter Zone");
}

TEST(PhysicsLayersInWorld, IgnoredLayerPairsDoNotMeet) {
    TempAssets assets(TempAssets::Settings{R"({"scenes": [], "physics": {"layers": ["Default", "Ghost"], "ignore": [["Default", "Ghost"]]}})"});
    auto e = MakeEngine(assets);
    engine::SceneObject* zone = AddTriggerBox(*e, "Zone", {0, 0, 0}, {10, 10, 10});
    auto* zoneLog = zone->AddComponent<EventLog>();
    // A layer's number is its place in the settings list: 0 is Default and 1 is Ghost. Both balls
    // sit at the origin inside the zone, so the one on layer 0 proves that the zone does report
    // what it may meet.
    for (int layer : {1, 0}) {
        engine::SceneObject* ball = e->CreateObject(layer == 1 ? "Ghost" : "Ball");
        ball->SetLayer(layer);
        ball->AddComponent<engine::RigidBody>()->SetKinematic(true);
        ball->AddComponent<engine::SphereCollider>();
    }
    RunSeconds(*e, 0.2);
    EXPECT_EQ(zoneLog->Count("enter Ghost"), 0);
    EXPECT_EQ(zoneLog->Count("enter Ball"), 1);
}

// Records where game code sees its object in each physics step.
class StepProbe : public engine::Component {
public:
    // Runs before the step moves the body: the first entry is the starting x, not the x that this
    // step leads to.
    void OnPhysicsStep() override { seenX.push_back(Node().Position().x); }
    std::vector<float> seenX;
};

// A ball moving along x at 10 units a second, two frames to a physics step, no step taken yet.
struct MovingBall {
    TempAssets assets;
    std::unique_ptr<engine::Engine> e = MakeEngine(assets);
    engine::SceneObject* ball = nullptr;
    engine::RigidBody* body = nullptr;
    StepProbe* probe = nullptr;

    MovingBall() {
        // Half a physics step, so steps fall on every second frame and the frames between them
        // show an interpolated pose.
        static_cast<engine::HeadlessPlatform&>(e->GetPlatform()).SetFrameSeconds(0.01f);
        ball = e->CreateObject("Ball");
        ball->Node().SetLocalPosition({0, 100, 0});
        body = ball->AddComponent<engine::RigidBody>();
        ball->AddComponent<engine::SphereCollider>();
        probe = ball->AddComponent<StepProbe>();
        // Puts the first 0.01 s aside without a step. The next frame completes 0.02 s and takes
        // the first one.
        e->RunFrame();
        body->SetVelocity({10, 0, 0});
    }
};

TEST(PhysicsInterpolation, DrawnPoseLiesBetweenStepsAndPhysicsKeepsTheSteppedOne) {
    MovingBall moving;
    // These names bind to the members of MovingBall in the order of their declaration, so
    // reordering its fields would silently change what each name means.
    auto& [assets, e, ball, body, probe] = moving;
    // Reads Bullet's own transform, past the node, because the node holds the drawn pose.
    auto stepped = [&] { return static_cast<float>(body->BulletBody()->getWorldTransform().getOrigin().x()); };

    e->RunFrame();  // a step to x = 0.2; drawn at the fraction 0 past the step before
    EXPECT_NEAR(stepped(), 0.2f, 1e-5f);
    EXPECT_NEAR(ball->Node().Position().x, 0.0f, 1e-5f);
    e->RunFrame();  // no step: half way between the two steps
    // The time left over is 0.01 of 0.02 s, a fraction of 0.5: 0 + 0.5 * (0.2 - 0) = 0.1.
    EXPECT_NEAR(ball->Node().Position().x, 0.1f, 1e-5f);
    e->RunFrame();  // a step to x = 0.4
    EXPECT_NEAR(stepped(), 0.4f, 1e-5f);
    EXPECT_NEAR(ball->Node().Position().x, 0.2f, 1e-5f);
    // Game code in the physics steps saw the stepped poses, never the drawn ones.
    ASSERT_EQ(probe->seenX.size(), 2u);
    EXPECT_NEAR(probe->seenX[0], 0.0f, 1e-5f);
    // The node was drawn at 0.1 in the frame before, so it must be put back to the stepped 0.2
    // before OnPhysicsStep is called.
    EXPECT_NEAR(probe->seenX[1], 0.2f, 1e-5f);
}

TEST(PhysicsInterpolation, ABodyRebuiltAtItsDrawnPoseIsPutBackThereNotAtTheStepBefore) {
    MovingBall moving;
    auto& [assets, e, ball, body, probe] = moving;
    e->RunFrame();  // a step to x = 0.2
    e->RunFrame();  // no step: drawn at x = 0.1
    ASSERT_NEAR(ball->Node().Position().x, 0.1f, 1e-5f);
    // A second collider rebuilds the body from the node, which holds the drawn pose now.
    ball->AddComponent<engine::BoxCollider>();
    ASSERT_NE(body->BulletBody(), nullptr);
    e->RunFrame();  // a step from the rebuilt pose
    ASSERT_EQ(probe->seenX.size(), 2u);
    // Three poses could show up here: 0.2 from the old body's step, 0 from the step before it, or
    // 0.1 from the node. Only the last keeps the body where it was drawn.
    EXPECT_NEAR(probe->seenX[1], 0.1f, 1e-5f) << "the physics step saw the pose the body was rebuilt at";
}

TEST(PhysicsInterpolation, TimeScaleZeroMeansNoSteps) {
    TempAssets assets;
    auto e = MakeEngine(assets);
    engine::SceneObject* ball = e->CreateObject("Ball");
    ball->Node().SetLocalPosition({0, 100, 0});
    ball->AddComponent<engine::RigidBody>();
    ball->AddComponent<engine::SphereCollider>();
    // Lets the ball pick up speed first, so a step taken while time is stopped would visibly move
    // it.
    RunSeconds(*e, 0.5);
    e->Clock().SetTimeScale(0.0f);
    glm::vec3 frozen = ball->Node().Position();
    RunSeconds(*e, 1.0);
    // Exact equality holds because neither the stepped pose nor the drawn fraction may change
    // while scaled time stands still.
    EXPECT_EQ(ball->Node().Position(), frozen);
    e->Clock().SetTimeScale(1.0f);
    RunSeconds(*e, 0.1);
    EXPECT_LT(ball->Node().Position().y, frozen.y);
}

}  // namespace
