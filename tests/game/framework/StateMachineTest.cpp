/*
 * Takes a state machine over a small enum through begin, change and forced change, recording the
 * order of its handlers and its state time. Initialize ties the machine to a component, so the
 * frame, late frame and physics handlers run from engine->RunFrame(), whereas enter and exit
 * handlers run inside the call that changes the state. No handler runs until Begin() is called.
 */
#include "game/framework/StateMachine.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Light { Red, Green, Yellow };
enum class Nothing {};

}  // namespace

// A specialisation has to sit outside the unnamed namespace, which is why that closes above and
// opens again below. The order of the values matters: Begin() enters the first, here Red.
template <>
struct engine::EnumTraits<Light> {
    static constexpr std::array values{Light::Red, Light::Green, Light::Yellow};
    static constexpr std::array<std::string_view, 3> names{"Red", "Green", "Yellow"};
};
template <>
struct engine::EnumTraits<Nothing> {
    static constexpr std::array<Nothing, 0> values{};
    static constexpr std::array<std::string_view, 0> names{};
};

namespace {

using Machine = game::StateMachine<Light>;

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = engine->CreateObject("Owner")->AddComponent<engine::Component>();
        fsm = Machine::Initialize(*owner);
        for (Light state : engine::EnumTraits<Light>::values) {
            std::string name(engine::EnumName(state));
            auto& node = fsm->GetStateNode(state);
            // The name is captured by value because the handlers run after the loop variable is
            // gone. The current state is read inside the handler to show what it says during a
            // change.
            node.OnEnter.Add([this, name] { log.push_back("enter " + name + " (current " +
                                                          std::string(engine::EnumName(fsm->CurrentState())) + ")"); });
            node.OnExit.Add([this, name] { log.push_back("exit " + name); });
        }
    }

    testing_support::TempAssets assets;
    std::unique_ptr<engine::Engine> engine = testing_support::MakeEngine(assets.Root());
    engine::Component* owner = nullptr;
    // Declared after the engine, so it is destroyed before the engine is.
    std::unique_ptr<Machine> fsm;
    std::vector<std::string> log;
};

TEST_F(StateMachineTest, BeginEntersTheFirstValueAndChangingToItDoesNothing) {
    fsm->ChangeState(Light::Green);  // before Begin: dropped, not queued
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(fsm->IsBegin());

    fsm->Begin();
    EXPECT_EQ(log, (std::vector<std::string>{"enter Red (current Red)"}));
    fsm->ChangeState(Light::Red);
    EXPECT_EQ(log.size(), 1u);

    fsm->ChangeState(Light::Green);
    // The enter handler of the new state still sees the old one as current; CurrentState() gives
    // Green once the change is complete.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Red (current Red)", "exit Red", "enter Green (current Red)"}));
    EXPECT_EQ(fsm->CurrentState(), Light::Green);
}

TEST_F(StateMachineTest, ForceChangeReentersTheCurrentStateAndResetsItsTime) {
    fsm->Begin();
    for (int i = 0; i < 10; ++i) engine->RunFrame();
    EXPECT_NEAR(fsm->StateTime(), 10.0f / 60.0f, 1e-5);
    log.clear();
    fsm->ForceChangeState(Light::Red);
    EXPECT_EQ(log, (std::vector<std::string>{"exit Red", "enter Red (current Red)"}));
    EXPECT_FLOAT_EQ(fsm->StateTime(), 0.0f);
}

TEST_F(StateMachineTest, StateTimeStartsAtZeroInTheFirstFrameAndOnlyFramesAdvanceIt) {
    std::vector<float> timesSeen;
    fsm->GetStateNode(Light::Red).OnFrame.Add([&] {
        timesSeen.push_back(fsm->StateTime());
        if (timesSeen.size() == 3) fsm->ChangeState(Light::Green);
    });
    int steps = 0;
    fsm->GetStateNode(Light::Green).OnPhysicsStep.Add([&] { ++steps; });
    // Negated to tell late frame readings from those of the frame handler in the shared vector.
    fsm->GetStateNode(Light::Green).OnLateFrame.Add([&] { timesSeen.push_back(-fsm->StateTime()); });
    fsm->Begin();
    for (int i = 0; i < 3; ++i) engine->RunFrame();
    // Three frame readings, 0, 1/60 and 2/60, then one late reading. The change in the third frame
    // sets the time to zero, and that frame's own 1/60 is added before the late handler runs.
    ASSERT_EQ(timesSeen.size(), 4u);
    EXPECT_FLOAT_EQ(timesSeen[0], 0.0f);
    EXPECT_NEAR(timesSeen[1], 1.0f / 60.0f, 1e-6);
    // Changed inside the third frame's handler: at the end of that frame it reads one frame.
    EXPECT_NEAR(-timesSeen[3], 1.0f / 60.0f, 1e-6);
    EXPECT_NEAR(fsm->StateTime(), 1.0f / 60.0f, 1e-6);
    for (int i = 0; i < 60; ++i) engine->RunFrame();
    EXPECT_GT(steps, 40);  // physics steps ran, yet time is frame time only
    // The one frame already counted plus 60 more gives 61/60.
    EXPECT_NEAR(fsm->StateTime(), 61.0f / 60.0f, 1e-4);
}

TEST_F(StateMachineTest, NothingRunsPerFrameBeforeBegin) {
    int frames = 0;
    fsm->GetStateNode(Light::Red).OnFrame.Add([&] { ++frames; });
    engine->RunFrame();
    EXPECT_EQ(frames, 0);
    fsm->Begin();
    engine->RunFrame();
    EXPECT_EQ(frames, 1);
}

TEST_F(StateMachineTest, AnEnumerationWithoutValuesIsRefused) {
    try {
        game::StateMachine<Nothing>::Initialize(*owner);
        FAIL() << "expected invalid_argument";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Enum provided to Initialize must have at least 1 visible definition");
    }
}

}  // namespace
