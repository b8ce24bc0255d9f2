/*
 * Checks which renderers a headless frame still culls, and that a component with a camera-draw
 * hook is told of each camera that sees its object. Every test builds its own engine, places boxes
 * with AddBox, hangs a DrawRecorder on those that should be heard and runs whole frames. It then
 * reads the recorder's camera names and the render system's counters. HeadlessDefault frames
 * consider only renderers whose object has a listener, while PreparedInFull frames consider the
 * others too. The counters tell of the latest frame alone, so they are read right after RunFrame.
 */
#include "RenderTestEngine.h"

#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

using rendertest::RenderTestEngine;
using Frames = RenderTestEngine::Frames;

// Keeps the name of each camera it is told about. The list is not cleared between frames, so one
// camera seeing the object over two frames leaves two names.
class DrawRecorder : public engine::Component {
public:
    void OnBeforeCameraDraw(engine::Camera& camera) override { cameras.push_back(camera.Owner().Name()); }
    std::vector<std::string> cameras;
};
// Hears through its base's override.
class DerivedRecorder : public DrawRecorder {};
// Overrides, but out of reach from outside.
class PrivateListener : public engine::Component {
    void OnBeforeCameraDraw(engine::Camera&) override {}
};
// Overrides another hook, so the check has to look for OnBeforeCameraDraw itself and not for just
// any override.
class Deaf : public engine::Component {
public:
    void OnFrame() override {}
};

// A wrong answer here stops the build. An inherited override counts, and so does a private one.
static_assert(engine::OverridesCameraDraw<DrawRecorder>());
static_assert(engine::OverridesCameraDraw<DerivedRecorder>());
static_assert(engine::OverridesCameraDraw<PrivateListener>());
static_assert(!engine::OverridesCameraDraw<Deaf>());
static_assert(!engine::OverridesCameraDraw<engine::MeshRenderer>());

engine::SceneObject* AddBox(engine::Engine& e, const std::string& name, glm::vec3 position) {
    engine::SceneObject* object = e.CreateObject(name);
    object->Node().SetPosition(position);
    object->AddComponent<engine::MeshRenderer>();
    return object;
}

TEST(HeadlessCulling, ComponentsKnowFromTheirTypeWhetherTheyHearCameraDraws) {
    RenderTestEngine t;
    t.Engine().Registry().Register<DrawRecorder>("DrawRecorder");
    t.Engine().Registry().Register<Deaf>("Deaf");
    engine::SceneObject* object = t.Engine().CreateObject("Object");
    EXPECT_FALSE(object->HasCameraDrawListeners());
    // Only DrawRecorder and Deaf are registered; DerivedRecorder below is not, so AddComponent has
    // to find the answer from the type alone.
    EXPECT_FALSE(object->AddComponent<Deaf>()->HearsCameraDraws());
    EXPECT_FALSE(object->HasCameraDrawListeners());
    EXPECT_TRUE(object->AddComponent<DerivedRecorder>()->HearsCameraDraws());
    EXPECT_TRUE(object->HasCameraDrawListeners());
    // Made by name, as the content loader does.
    EXPECT_TRUE(t.Engine().Registry().Find("DrawRecorder")->factory()->HearsCameraDraws());
    // Both factory-made components are asked before they belong to an object, so the factory
    // itself must have settled the answer.
    EXPECT_FALSE(t.Engine().Registry().Find("Deaf")->factory()->HearsCameraDraws());
}

struct Placement {
    const char* name;
    glm::vec3 position;
    bool visible;
};

class HeadlessHookTest : public ::testing::TestWithParam<std::tuple<Placement, Frames>> {};

// The hook fires for exactly the same placements whether or not the frame is prepared in full.
TEST_P(HeadlessHookTest, FiresExactlyWhenTheCameraSeesTheRenderer) {
    const auto& [placement, frames] = GetParam();
    RenderTestEngine t(frames);
    t.AddCamera("Eye");
    // Twenty boxes without a listener, at z 5 to 24, stand in view beside the one that is heard.
    for (int i = 0; i < 20; ++i) AddBox(t.Engine(), "Plain", {0, 0, 5.0f + static_cast<float>(i)});
    auto* recorder = AddBox(t.Engine(), "Box", placement.position)->AddComponent<DrawRecorder>();
    t.Engine().RunFrame();
    t.Engine().RunFrame();
    // One camera over two frames gives two calls or none. A single call would mean that the two
    // frames disagreed.
    EXPECT_EQ(recorder->cameras.size(), placement.visible ? 2u : 0u);
}

// Five placements in two frame modes make ten tests. The name joins both parts, as in
// BehindHeadless, because gtest needs names that are unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Placements, HeadlessHookTest,
    ::testing::Combine(::testing::Values(Placement{"InFront", {0, 0, 10}, true}, Placement{"Behind", {0, 0, -10}, false},
                                         Placement{"FarLeft", {-100, 0, 10}, false},
                                         Placement{"StraddlingTheLeftEdge", {-3.9f, 0, 10}, true},
                                         Placement{"BeyondTheFarPlane", {0, 0, 1100}, false}),
                       ::testing::Values(Frames::HeadlessDefault, Frames::PreparedInFull)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Frames::HeadlessDefault ? "Headless" : "PreparedInFull");
    });

TEST(HeadlessCulling, RenderersWithoutListenersAreNotProcessed) {
    RenderTestEngine t(Frames::HeadlessDefault);
    t.AddCamera("Front", {0, 0, 0}, 1.0f);
    // The lower depth is added second, so the order Back, Front can only come from sorting the
    // cameras.
    t.AddCamera("Back", {0, 0, 0}, 0.0f);
    for (int i = 0; i < 50; ++i) AddBox(t.Engine(), "Plain", {0, 0, 5.0f + static_cast<float>(i)});
    AddBox(t.Engine(), "Deaf", {0, 0, 10})->AddComponent<Deaf>();
    auto* recorder = AddBox(t.Engine(), "Heard", {0, 0, 10})->AddComponent<DrawRecorder>();
    t.Engine().RunFrame();
    EXPECT_EQ(recorder->cameras, (std::vector<std::string>{"Back", "Front"}));
    const engine::RenderStats& stats = t.Render().Stats();
    EXPECT_EQ(stats.camerasDrawn, 2);
    EXPECT_EQ(stats.renderersConsidered, 2);  // one renderer, two cameras
    EXPECT_EQ(stats.renderersVisible, 2);
    EXPECT_EQ(stats.drawCalls, 0);
    EXPECT_EQ(stats.staticBatches, 0);

    t.Render().SetPrepareHeadlessFrames(true);
    t.Engine().RunFrame();
    // The same scene in full: 50 plain boxes, the deaf one and the heard one are 52 renderers, so
    // two cameras consider 104. The recorder's two names grow to four.
    EXPECT_EQ(t.Render().Stats().renderersConsidered, 2 * 52);
    EXPECT_EQ(recorder->cameras.size(), 4u);
}

TEST(HeadlessCulling, ListenersAddedOrRemovedLaterAreFollowed) {
    RenderTestEngine t(Frames::HeadlessDefault);
    t.AddCamera("Eye");
    engine::SceneObject* box = AddBox(t.Engine(), "Box", {0, 0, 10});
    t.Engine().RunFrame();
    EXPECT_EQ(t.Render().Stats().renderersConsidered, 0);

    auto* recorder = box->AddComponent<DrawRecorder>();
    t.Engine().RunFrame();
    EXPECT_EQ(recorder->cameras.size(), 1u);

    recorder->SetEnabled(false);  // still culled, but a disabled component hears nothing
    t.Engine().RunFrame();
    EXPECT_EQ(recorder->cameras.size(), 1u);

    // The component goes while the frame runs, so the listener flag is read only after RunFrame,
    // and recorder is not used again.
    recorder->Destroy();
    t.Engine().RunFrame();
    EXPECT_FALSE(box->HasCameraDrawListeners());
    // This frame starts with no listener left, so its count falls to zero.
    t.Engine().RunFrame();
    EXPECT_EQ(t.Render().Stats().renderersConsidered, 0);
}

TEST(HeadlessCulling, AListenersRendererSwitchedOffAndOnAgainIsHookedAgain) {
    RenderTestEngine t(Frames::HeadlessDefault);
    t.AddCamera("Eye");
    engine::SceneObject* box = AddBox(t.Engine(), "Box", {0, 0, 10});
    auto* recorder = box->AddComponent<DrawRecorder>();
    auto* renderer = box->GetComponent<engine::MeshRenderer>();
    renderer->SetEnabled(false);
    t.Engine().RunFrame();
    EXPECT_TRUE(recorder->cameras.empty());
    // The listener is still on the object, but its only renderer is off, so there is nothing to
    // cull for it.
    EXPECT_EQ(t.Render().Stats().renderersConsidered, 0);

    renderer->SetEnabled(true);
    t.Engine().RunFrame();
    EXPECT_EQ(recorder->cameras, (std::vector<std::string>{"Eye"}));
    EXPECT_EQ(t.Render().Stats().renderersVisible, 1);
}

TEST(HeadlessCulling, CamerasAndRenderersLeaveTheListsWhenDeactivatedOrFreed) {
    RenderTestEngine t(Frames::HeadlessDefault);
    engine::Camera* eye = t.AddCamera("Eye");
    engine::SceneObject* box = AddBox(t.Engine(), "Box", {0, 0, 10});
    auto* recorder = box->AddComponent<DrawRecorder>();
    EXPECT_EQ(engine::Camera::Main(), eye);

    eye->SetEnabled(false);
    // Main changes at once, with no frame in between.
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    t.Engine().RunFrame();
    EXPECT_EQ(t.Render().Stats().camerasDrawn, 0);
    EXPECT_TRUE(recorder->cameras.empty());

    eye->SetEnabled(true);
    box->Destroy();  // about to go: culled no more in the frame of the request
    t.Engine().RunFrame();
    EXPECT_EQ(t.Render().Stats().renderersConsidered, 0);
    EXPECT_EQ(t.Render().Stats().camerasDrawn, 1);
    // From here on eye is not used, since the frame below frees its object.
    eye->Owner().Destroy();
    t.Engine().RunFrame();
    EXPECT_EQ(t.Render().Stats().camerasDrawn, 0);
    EXPECT_TRUE(t.Render().ActiveCameras().empty());
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

}  // namespace
