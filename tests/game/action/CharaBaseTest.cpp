/*
 * Checks how a character stores its movement input, pairs up with its controller and renderer, and
 * learns that it was drawn. Each test builds its scene in its own GameTestEngine, adds components,
 * and reads the lookups after a frame has run. Frames last 1/60 s, which the timing checks rely
 * on, and within a frame the updates come before the drawing.
 */
#include "support/GameTestEngine.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/action/CharaBase.h"
#include "game/action/CharaRenderer.h"
#include "game/action/Controller.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::CharaBase;
using game::Controller;
using gametest::GameTestEngine;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// The stick's x goes to world X and its y to world Z. World Y has no stick axis, so before.y must
// come back unchanged.
struct DirectionCase {
    const char* name;
    glm::vec3 before;
    glm::vec2 input;
    bool add;  // AddInputDirect, else SetInputDirect
    glm::vec3 after;
};

class CharaInput : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(CharaInput, StickInputChangesXAndZAndKeepsY) {
    const DirectionCase& c = GetParam();
    GameTestEngine t;
    auto* chara = t.Engine().CreateObject("Chara")->AddComponent<CharaBase>();
    chara->SetInputDirectWorld(c.before);
    if (c.add) {
        chara->AddInputDirect(c.input);
    } else {
        chara->SetInputDirect(c.input);
    }
    ExpectVec(chara->InputDirect(), c.after);
}

// Adding sums first and then limits X and Z to -1..1: 0.5 + 0.75 = 1.25 gives 1, and a stored 4
// with zero input also ends at 1. Y is left out of the limit, so -3 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharaInput,
    ::testing::Values(DirectionCase{"SetTakesXThenZ", {0.2f, 0.7f, 0.4f}, {0.5f, -1.0f}, false, {0.5f, 0.7f, -1.0f}},
                      DirectionCase{"AddSumsWithinRange", {0.25f, 0.7f, -0.5f}, {0.5f, 0.25f}, true, {0.75f, 0.7f, -0.25f}},
                      DirectionCase{"AddLimitsEachAxis", {0.5f, -3.0f, -0.5f}, {0.75f, -0.75f}, true, {1.0f, -3.0f, -1.0f}},
                      DirectionCase{"AddLimitsWhatWasStoredBeyondRange", {4.0f, 2.0f, -6.0f}, {0.0f, 0.0f}, true,
                                    {1.0f, 2.0f, -1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A character with its controller, one frame in.
class CharaWithController : public ::testing::Test {
protected:
    // Both components are in place before the one frame that runs here, so each can find the other
    // when it starts.
    CharaWithController() {
        object = t.Engine().CreateObject("Chara");
        chara = object->AddComponent<CharaBase>();
        controller = object->AddComponent<Controller>();
        t.RunFrames(1);
    }
    GameTestEngine t;
    engine::SceneObject* object = nullptr;
    CharaBase* chara = nullptr;
    Controller* controller = nullptr;
};

TEST_F(CharaWithController, EachFindsTheOtherBeforeTheFirstFrame) {
    EXPECT_EQ(chara->Controller(), controller);
    EXPECT_EQ(controller->TargetChara(), chara);
    EXPECT_EQ(&chara->CameraTarget(), &object->Node());
}

TEST_F(CharaWithController, SetEnableClearsTheDirectionAndSetsTheAccelerateInput) {
    struct Step {
        bool enable;
        bool accelBefore;
    };
    // The four steps cover every pairing of the new state with the earlier accelerate input, and
    // the result follows the new state alone. The third enables a controller that is already
    // enabled, so the reset must not depend on a change of state.
    for (Step step : {Step{false, true}, Step{true, false}, Step{true, true}, Step{false, false}}) {
        chara->SetInputDirectWorld({0.6f, 0.3f, -0.8f});
        chara->Accel(step.accelBefore);
        controller->SetEnable(step.enable);
        ExpectVec(chara->InputDirect(), {0.0f, 0.3f, 0.0f});
        EXPECT_EQ(chara->IsInputAccel(), step.enable);
        EXPECT_EQ(controller->Enabled(), step.enable);
    }
}

TEST_F(CharaWithController, EnableTimeCountsFromEachActivation) {
    t.RunFrames(30);
    // The fixture's own frame adds to these 30, hence 31/60 s, about 0.517.
    EXPECT_NEAR(controller->EnableTime(), 31.0f / 60.0f, 1e-4f);
    controller->SetEnable(false);
    t.RunFrames(10);
    EXPECT_NEAR(controller->EnableTime(), 31.0f / 60.0f, 1e-4f) << "a disabled controller does not count";
    controller->SetEnable(true);
    // The restart happens inside SetEnable, since no frame runs before this check. Six frames
    // later the time is 6/60 = 0.1 s.
    EXPECT_EQ(controller->EnableTime(), 0.0f);
    t.RunFrames(6);
    EXPECT_NEAR(controller->EnableTime(), 0.1f, 1e-4f);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(controller->EnableTime(), 0.0f) << "reactivating the object starts again too";
}

TEST(CharaBase, FindsTheCharaRendererOnAnActiveChildOnly) {
    GameTestEngine t;
    engine::SceneObject* object = t.Engine().CreateObject("Chara");
    auto* chara = object->AddComponent<CharaBase>();
    // The hidden child comes first, so taking the first child with a CharaRenderer whatever its
    // state would fail here.
    engine::SceneObject* hidden = t.Engine().CreateObject("Hidden", object);
    hidden->AddComponent<game::CharaRenderer>();
    hidden->SetActive(false);
    auto* shown = t.Engine().CreateObject("Shown", object)->AddComponent<game::CharaRenderer>();
    t.RunFrames(1);
    EXPECT_EQ(chara->CharaRenderer(), shown);
    EXPECT_EQ(chara->Controller(), nullptr);
}

// Reads the character's IsRendered in its own frame update, which runs after the CharaRenderer's.
class RenderedProbe : public engine::Component {
public:
    CharaBase* chara = nullptr;
    std::vector<bool> seen;
    void OnFrame() override { seen.push_back(chara->IsRendered()); }
};

TEST(CharaRenderer, IsRenderedFromADrawUntilItsNextFrameUpdate) {
    GameTestEngine t;
    engine::SceneObject* eye = t.Engine().CreateObject("Eye");
    eye->AddComponent<engine::Camera>();
    // The camera looks along +Z, so from z = -10 it sees the origin but not a character at z =
    // -30.
    eye->Node().SetPosition({0, 0, -10});
    engine::SceneObject* object = t.Engine().CreateObject("Chara");
    auto* chara = object->AddComponent<CharaBase>();
    engine::SceneObject* body = t.Engine().CreateObject("Body", object);
    body->AddComponent<engine::MeshRenderer>();
    body->AddComponent<game::CharaRenderer>();
    auto* probe = t.Engine().CreateObject("Probe")->AddComponent<RenderedProbe>();
    probe->chara = chara;

    t.RunFrames(1);
    EXPECT_TRUE(chara->IsRendered()) << "in front of the camera";
    object->Node().SetPosition({0, 0, -30});
    t.RunFrames(1);
    EXPECT_FALSE(chara->IsRendered()) << "behind the camera: a frame without a draw";
    object->Node().SetPosition({0, 0, 0});
    t.RunFrames(1);
    EXPECT_TRUE(chara->IsRendered());
    // The second entry is the telling one: frame 1 drew the body, yet the probe in frame 2 reads
    // false because the flag was cleared earlier in that update. The first and third entries
    // follow no draw at all.
    EXPECT_EQ(probe->seen, (std::vector<bool>{false, false, false})) << "a later frame update sees the flag cleared";
}

TEST(CharaRenderer, WithoutOneTheCharacterIsNeverRendered) {
    GameTestEngine t;
    t.Engine().CreateObject("Eye")->AddComponent<engine::Camera>()->Node().SetPosition({0, 0, -10});
    engine::SceneObject* object = t.Engine().CreateObject("Chara");
    auto* chara = object->AddComponent<CharaBase>();
    // The mesh stands in front of the camera, so the missing CharaRenderer is what keeps the
    // answer false. IsRendered has to cope with that null.
    object->AddComponent<engine::MeshRenderer>();
    t.RunFrames(2);
    EXPECT_EQ(chara->CharaRenderer(), nullptr);
    EXPECT_FALSE(chara->IsRendered());
}

}  // namespace
