/*
 * Steps an engine in frames of 1/60 s and checks what engine::Animator makes of controllers built
 * from JSON. A controller goes in through SetController, running frames moves its state on, and
 * the tests read the result from GetCurrentStateInfo, from the objects the tracks drive or from
 * the log. Frame counts are chosen so that the expected values follow by plain arithmetic. The
 * last test runs no frames: it only parses faulty content.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "support/AnimatorTestSupport.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The base class has brought up the engine before this constructor body runs. Both pointers are
// borrowed from it and end with the world.
struct AnimatorWorld : testsupport::UiWorld {
    AnimatorWorld() {
        object = engine.CreateObject("Animated");
        animator = object->AddComponent<engine::Animator>();
        animator->SetController(testsupport::ControllerFromJson(testsupport::kTwoStateController));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    engine::SceneObject* object = nullptr;
    engine::Animator* animator = nullptr;
};

// State A lasts one second and moves x from 0 to 100. 30 frames give 0.5, 30 more at half time
// scale add 0.25, and the last 30 at full scale add 0.5, making 1.25.
TEST(Animator, AdvancesTheDefaultStateOnScaledFrameTime) {
    AnimatorWorld world;
    EXPECT_TRUE(world.animator->GetCurrentStateInfo(0).IsName("A"));
    world.Frames(30);
    EXPECT_NEAR(world.animator->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(world.object->Node().LocalPosition().x, 50.0f, 1e-2f);

    world.engine.Clock().SetTimeScale(0.5f);
    world.Frames(30);
    EXPECT_NEAR(world.animator->GetCurrentStateInfo(0).normalizedTime, 0.75f, 1e-4f);
    world.engine.Clock().SetTimeScale(1.0f);
    world.Frames(30);
    // Past its end a state keeps counting while its look holds at the end.
    EXPECT_NEAR(world.animator->GetCurrentStateInfo(0).normalizedTime, 1.25f, 1e-4f);
    EXPECT_FLOAT_EQ(world.object->Node().LocalPosition().x, 100.0f);
}

TEST(Animator, PlayTakesEffectAtTheNextUpdate) {
    AnimatorWorld world;
    world.Frames(6);
    // Play only queues the request. A stays the current state until the next update makes the
    // switch, and HasPendingPlay tells the two moments apart.
    world.animator->Play("B", 0, 0.25f);
    engine::AnimatorStateInfo before = world.animator->GetCurrentStateInfo(0);
    EXPECT_TRUE(before.IsName("A"));
    EXPECT_TRUE(world.animator->HasPendingPlay(0));
    world.Frames(1);
    engine::AnimatorStateInfo after = world.animator->GetCurrentStateInfo(0);
    EXPECT_TRUE(after.IsName("B"));
    // The full path hash takes in the layer name, so it matches "Base.B" and not plain "B".
    EXPECT_EQ(after.fullPathHash, engine::AnimatorNameHash("Base.B"));
    // Starts at 0.25 of two seconds, then runs the frame's 1/60 s.
    EXPECT_NEAR(after.normalizedTime, 0.25f + (1.0f / 60.0f) / 2.0f, 1e-5f);
}

TEST(Animator, SpeedsMultiplyAndLoopingStatesKeepCounting) {
    AnimatorWorld world;
    world.animator->SetSpeed(2.0f);
    world.animator->Play("Loop");
    world.Frames(45);  // 0.75 s at double speed
    // 0.75 s at speed 2 covers 1.5 s of a one-second loop. The result is 1.5 and not a wrapped
    // 0.5, so the whole part counts finished passes.
    EXPECT_NEAR(world.animator->GetCurrentStateInfo(0).normalizedTime, 1.5f, 1e-4f);
    EXPECT_TRUE(world.animator->GetCurrentStateInfo(0).loop);
}

// Four blocks of six frames: running, component disabled, object inactive, running. Only the first
// and last count, 12 frames in all. The component is enabled again while the object is inactive,
// so inactivity alone must hold the third block.
TEST(Animator, StandsStillWhileDisabledOrInactive) {
    AnimatorWorld world;
    world.Frames(6);
    world.animator->SetEnabled(false);
    world.Frames(6);
    world.object->SetActive(false);
    world.animator->SetEnabled(true);
    world.Frames(6);
    world.object->SetActive(true);
    world.Frames(6);
    EXPECT_NEAR(world.animator->GetCurrentStateInfo(0).normalizedTime, 12.0f / 60.0f, 1e-4f);
}

TEST(Animator, AnUnknownStateIsLoggedAndIgnored) {
    AnimatorWorld world;
    world.Frames(1);
    engine::LogCapture log;
    // A name the layer lacks and a layer the controller lacks give the same form of error, at the
    // call itself and without waiting for a frame.
    world.animator->Play("Missing", 0);
    world.animator->Play("A", 3);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "Animator.Play: no state 'Missing' on layer 0"));
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "Animator.Play: no state 'A' on layer 3"));
    EXPECT_FALSE(world.animator->HasPendingPlay(0));
}

// Hears clip events.
class EventProbe : public engine::Component {
public:
    // Clip events find their method by the strings given here. Each parameter type goes with the
    // event field that carries the argument: "int", "string" or "float".
    static void Describe(engine::ComponentDescriptor<EventProbe>& d) {
        d.Operation("OnHit", &EventProbe::OnHit).Operation("OnName", &EventProbe::OnName).Operation("OnValue", &EventProbe::OnValue);
    }
    void OnHit(int value) { hits.push_back(value); }
    void OnName(const std::string& name) { names.push_back(name); }
    void OnValue(float value) { values.push_back(value); }
    std::vector<int> hits;
    std::vector<std::string> names;
    std::vector<float> values;
};

TEST(Animator, ClipEventsCallOperationsOnTheAnimatorsObjectOncePerPass) {
    testsupport::UiWorld world;
    world.engine.Registry().Register<EventProbe>("EventProbe");
    engine::SceneObject* object = world.engine.CreateObject("Animated");
    auto* probe = object->AddComponent<EventProbe>();
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(testsupport::ControllerFromJson(R"({"layers": [{"states": [
        {"name": "Loop", "loop": true, "length": 0.5, "events": [
            {"time": 0, "operation": "OnHit", "int": 1},
            {"time": 0.25, "operation": "OnName", "string": "quarter"},
            {"time": 0.5, "operation": "OnValue", "float": 2.5}]}]}]})"));
    for (int i = 0; i < 31; ++i) world.engine.RunFrame();  // 0.5167 s: one full pass and a bit
    // A looping clip's start comes round again at the end of each pass.
    EXPECT_EQ(probe->hits, (std::vector<int>{1, 1}));
    // Frame 31 is only 1/60 s into the second pass, short of the 0.25 mark, so this event has
    // fired once.
    EXPECT_EQ(probe->names, (std::vector<std::string>{"quarter"}));
    // An event placed exactly at the clip's length must fire as the pass ends, neither lost nor
    // doubled by the wrap.
    EXPECT_EQ(probe->values, (std::vector<float>{2.5f}));

    engine::LogCapture log;
    // The event at 0.01 s lies inside the first frame of 0.0167 s, so a single frame reaches it
    // and logs the missing receiver.
    animator->SetController(testsupport::ControllerFromJson(
        R"({"layers": [{"states": [{"name": "S", "length": 1, "events": [{"time": 0.01, "operation": "OnNobody"}]}]}]})"));
    world.engine.RunFrame();
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "animation event 'OnNobody' of state 'S' has no receiver"));
}

TEST(Animator, TracksDriveChildrenByPath) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    engine::SceneObject* panel = world.MakeImage(canvas, "Panel", {100, 100});
    engine::SceneObject* icon = world.MakeImage(panel, "Icon", {10, 10});
    icon->AddComponent<engine::CanvasGroup>();
    auto* animator = canvas->AddComponent<engine::Animator>();
    // Paths start below the animator's own object, the canvas: "Panel" is its child and
    // "Panel/Icon" its grandchild.
    animator->SetController(testsupport::ControllerFromJson(R"({"layers": [{"states": [{"name": "Show", "length": 1, "tracks": [
        {"path": "Panel", "property": "color", "keys": [{"time": 0, "value": [0, 0, 0, 1]}, {"time": 1, "value": [1, 1, 1, 1]}]},
        {"path": "Panel", "property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [100, 50]}]},
        {"path": "Panel", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [2, 2, 1]}]},
        {"path": "Panel", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 90]}]},
        {"path": "Panel/Icon", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
        {"path": "Panel/Icon", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]}]}]}]})"));
    for (int i = 0; i < 15; ++i) world.engine.RunFrame();  // a quarter
    // A quarter of the way between the keys: red 0 to 1 gives 0.25, x 0 to 100 gives 25, scale 1
    // to 2 gives 1.25 and rotation 0 to 90 gives 22.5.
    EXPECT_NEAR(panel->GetComponent<engine::Image>()->Color().r, 0.25f, 1e-4f);
    EXPECT_NEAR(panel->GetComponent<engine::LayoutRect>()->AnchoredPosition().x, 25.0f, 1e-3f);
    EXPECT_NEAR(panel->Node().LocalScale().x, 1.25f, 1e-4f);
    EXPECT_NEAR(panel->Node().LocalEulerDegrees().z, 22.5f, 1e-2f);
    EXPECT_NEAR(icon->GetComponent<engine::CanvasGroup>()->Alpha(), 0.25f, 1e-4f);
    EXPECT_TRUE(icon->ActiveSelf());
    for (int i = 0; i < 15; ++i) world.engine.RunFrame();
    EXPECT_FALSE(icon->ActiveSelf());  // active keys switch, never blend
}

TEST(Animator, TracksFindTheirTargetAgainWhenTheHierarchyChanges) {
    testsupport::UiWorld world;
    engine::SceneObject* root = world.engine.CreateObject("Root");
    engine::SceneObject* first = world.engine.CreateObject("Target", root);
    auto* animator = root->AddComponent<engine::Animator>();
    // The track covers 60 units in 60 frames, so x equals the number of frames run, whichever
    // object is the target.
    animator->SetController(testsupport::ControllerFromJson(R"({"layers": [{"states": [{"name": "Slide", "length": 1, "tracks": [
        {"path": "Target", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [60, 0, 0]}]}]}]}]})"));
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) world.engine.RunFrame();
    };
    frames(15);
    EXPECT_NEAR(first->Node().LocalPosition().x, 15.0f, 1e-3f);

    first->Destroy();
    // A frame without a target still moves the state on, to 16/60 s, which is why the replacement
    // object is first placed at 17.
    frames(1);
    engine::SceneObject* second = world.engine.CreateObject("Target", root);
    frames(1);
    EXPECT_NEAR(second->Node().LocalPosition().x, 17.0f, 1e-3f) << "a new object of the name";

    engine::SceneObject* spare = world.engine.CreateObject("Spare", root);
    // The name passes from one living object to another. A target kept from the frame before would
    // still exist but be the wrong one, and would move on to 18 in place of the spare.
    second->SetName("Renamed");
    spare->SetName("Target");
    frames(1);
    EXPECT_NEAR(spare->Node().LocalPosition().x, 18.0f, 1e-3f) << "the object renamed to the path";
    EXPECT_NEAR(second->Node().LocalPosition().x, 17.0f, 1e-3f) << "the object renamed away";
}

TEST(AnimatorController, BadContentNamesTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is only a part of the expected text. Where it names a field it gives the whole
    // path with array indices, which singles out the faulty entry among many states.
    const Case cases[] = {
        {R"({"layers": []})", "non-empty array of layers"},
        {R"({"layers": [{"states": [{"name": "A", "tracks": [{"property": "wobble", "keys": [{"time": 0, "value": 1}]}]}]}]})",
         "field 'layers[0].states[0].tracks[0].property': unknown enumeration value 'wobble'"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "state 'A' is defined twice"},
        {R"({"layers": [{"defaultState": "Z", "states": [{"name": "A"}]}]})", "field 'layers[0].defaultState': no state named 'Z'"},
        {R"({"layers": [{"states": [{"name": "A", "colour": 1}]}]})", "field 'layers[0].states[0].colour': unknown field"},
        {R"({"layers": [{"states": [{"name": "A", "tracks": [{"property": "alpha", "keys": [{"time": 1, "value": 0}, {"time": 0, "value": 1}]}]}]}]})",
         "keys must be in time order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            testsupport::ControllerFromJson(c.json);
            // Reached only when the content was accepted. An exception of another type passes the
            // catch and fails the test by itself.
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
