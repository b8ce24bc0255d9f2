/*
 * Checks how pointer presses and releases, given as screen points, turn into clicks and handler
 * calls on UI objects. Input is queued on the engine and delivered by RunFrame, so results are
 * read after a frame has run. The targets count what reaches them through lambdas, probe handlers
 * or operations bound in JSON. Between them the tests fix which object is hit, when a refused
 * click still blocks the object below, and where a release goes.
 */
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts the UI events it hears and the operations content binds to it.
class Probe : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    // A template's onClick entry looks these names up, so they must match the "operation" strings
    // in the JSON below. OnClickAdd takes an int, which the entry supplies as its argument.
    static void Describe(engine::ComponentDescriptor<Probe>& d) {
        d.Operation("OnClickCount", &Probe::OnClickCount).Operation("OnClickAdd", &Probe::OnClickAdd);
    }
    void OnPointerDown(const engine::PointerEventData&) override { ++downs; }
    void OnPointerUp(const engine::PointerEventData&) override { ++ups; }
    void OnClickCount() { ++clicks; }
    void OnClickAdd(int amount) { added += amount; }
    int downs = 0;
    int ups = 0;
    int clicks = 0;
    int added = 0;
};

struct EventWorld : testsupport::UiWorld {
    EventWorld() {
        engine.Registry().Register<Probe>("Probe");
        canvas = MakeCanvas();
    }
    // A 100 x 100 button at a position (from the screen centre) that counts its clicks.
    engine::Button* MakeButton(const std::string& name, glm::vec2 position, int* clicks) {
        engine::SceneObject* object = MakeImage(canvas, name, {100, 100}, position);
        auto* button = object->AddComponent<engine::Button>();
        // The counter is held by pointer, so it has to live for as long as the button can be
        // clicked; the tests keep it on their own stack.
        button->OnClick().Add([clicks] { ++*clicks; });
        return button;
    }
    engine::SceneObject* canvas = nullptr;
};

// Half of the 540 x 960 screen. With the canvas at scale 1, a canvas position of {30, 0} is the
// screen point kCentre + {30, 0}.
constexpr glm::vec2 kCentre{270, 480};

TEST(EventSystem, TheTopmostTargetTakesTheClick) {
    EventWorld world;
    int lowerClicks = 0;
    int upperClicks = 0;
    world.MakeButton("Lower", {0, 0}, &lowerClicks);
    world.MakeButton("Upper", {30, 0}, &upperClicks);  // drawn later, so on top where they overlap
    // Lower spans x 220 to 320 and Upper 250 to 350, so a tap at x 280 lies in both.
    world.Tap(kCentre + glm::vec2(10, 0));
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
    world.Tap(kCentre + glm::vec2(-40, 0));  // only the lower one is there
    EXPECT_EQ(lowerClicks, 1);
    EXPECT_EQ(upperClicks, 1);
}

TEST(EventSystem, AHigherSortOrderCanvasIsOnTopWhateverItsCreationOrder) {
    EventWorld world;
    int backClicks = 0;
    int frontClicks = 0;
    engine::SceneObject* front = world.MakeCanvas("Front", 5);
    world.MakeButton("Back", {0, 0}, &backClicks);
    // Both buttons are centred on the same point, so position cannot decide the tap; the front
    // canvas's sort order of 5 does.
    engine::SceneObject* image = world.MakeImage(front, "FrontButton", {100, 100});
    image->AddComponent<engine::Button>()->OnClick().Add([&] { ++frontClicks; });
    world.Tap(kCentre);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
}

TEST(EventSystem, ClickOnlyWhenReleasedOverTheSameButton) {
    EventWorld world;
    int aClicks = 0;
    int bClicks = 0;
    world.MakeButton("A", {-100, 0}, &aClicks);
    world.MakeButton("B", {100, 0}, &bClicks);

    // A spans x 120 to 220 and B 320 to 420. The press at 170 lands on A and the release at 370 on
    // B, and neither may count a click.
    world.engine.GetInput().QueuePointerDown(kCentre + glm::vec2(-100, 0));
    world.engine.RunFrame();
    world.engine.GetInput().QueuePointerUp(kCentre + glm::vec2(100, 0));
    world.engine.RunFrame();
    EXPECT_EQ(aClicks, 0);
    EXPECT_EQ(bClicks, 0);

    world.engine.GetInput().QueuePointerDown(kCentre + glm::vec2(-100, 0));
    world.engine.RunFrame();
    world.engine.GetInput().QueuePointerUp(kCentre + glm::vec2(0, 200));  // nothing there
    world.engine.RunFrame();
    EXPECT_EQ(aClicks, 0);

    // The press at x 150 and the release at x 190 are 40 pixels apart yet both inside A, so the
    // distance moved does not cancel the click.
    world.engine.GetInput().QueuePointerDown(kCentre + glm::vec2(-120, 0));
    world.engine.RunFrame();
    world.engine.GetInput().QueuePointerUp(kCentre + glm::vec2(-80, 3));  // moved, still over A
    world.engine.RunFrame();
    EXPECT_EQ(aClicks, 1);
}

TEST(EventSystem, DisabledOrInactiveTargetsAreIgnored) {
    struct Case {
        const char* name;
        void (*disable)(engine::SceneObject& upper);
        bool lowerGetsIt;  // the pointer passes through to the button below
    };
    const Case cases[] = {
        {"InactiveObject", [](engine::SceneObject& o) { o.SetActive(false); }, true},
        {"DisabledImage", [](engine::SceneObject& o) { o.GetComponent<engine::Image>()->SetEnabled(false); }, true},
        {"NotARaycastTarget", [](engine::SceneObject& o) { o.GetComponent<engine::Image>()->SetRaycastTarget(false); }, true},
        {"GroupNotBlocking", [](engine::SceneObject& o) { o.AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false); }, true},
        // Still hit, so still blocking, but it takes no clicks.
        {"DisabledButton", [](engine::SceneObject& o) { o.GetComponent<engine::Button>()->SetEnabled(false); }, false},
        {"NotInteractable", [](engine::SceneObject& o) { o.GetComponent<engine::Button>()->SetInteractable(false); }, false},
        {"GroupNotInteractable", [](engine::SceneObject& o) { o.AddComponent<engine::CanvasGroup>()->SetInteractable(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world keeps one case's disabled parts out of the next. Upper covers Lower
        // exactly, so Lower's count tells whether the pointer passed through: 1 when the upper
        // object is not hit, 0 when it is hit but refuses the click.
        EventWorld world;
        int lowerClicks = 0;
        int upperClicks = 0;
        world.MakeButton("Lower", {0, 0}, &lowerClicks);
        engine::Button* upper = world.MakeButton("Upper", {0, 0}, &upperClicks);
        c.disable(upper->Owner());
        world.Tap(kCentre);
        EXPECT_EQ(upperClicks, 0);
        EXPECT_EQ(lowerClicks, c.lowerGetsIt ? 1 : 0);
    }
}

TEST(EventSystem, PointerDownGoesToTheTopmostTargetsHandlersFoundUpwards) {
    EventWorld world;
    engine::SceneObject* panel = world.MakeImage(world.canvas, "Panel", {300, 300});
    auto* panelProbe = panel->AddComponent<Probe>();
    engine::SceneObject* icon = world.MakeImage(panel, "Icon", {50, 50});  // no handler of its own
    (void)icon;
    engine::SceneObject* other = world.MakeImage(world.canvas, "Other", {300, 300}, {0, 400});
    auto* otherProbe = other->AddComponent<Probe>();

    world.engine.GetInput().QueuePointerDown(kCentre);
    world.engine.RunFrame();
    EXPECT_EQ(panelProbe->downs, 1);  // the icon was hit; its parent handles it
    EXPECT_EQ(panelProbe->ups, 0);
    // Other spans y 730 to 1030, so this release at y 880 is over it. Its probe would count an up
    // if a release went to whatever lies under the pointer.
    world.engine.GetInput().QueuePointerUp(kCentre + glm::vec2(0, 400));  // released elsewhere
    world.engine.RunFrame();
    EXPECT_EQ(panelProbe->ups, 1);  // up goes where down went
    EXPECT_EQ(otherProbe->downs, 0);
    EXPECT_EQ(otherProbe->ups, 0);
}

TEST(EventSystem, ContentBoundClickHandlersRunWithTheirArgument) {
    // A plain UiWorld is enough, because the template brings its own canvas on its root. Probe
    // must be registered before Instantiate, which makes components from their type names.
    testsupport::UiWorld world;
    world.engine.Registry().Register<Probe>("Probe");
    // The target "." reaches the Probe on the root, not the button that holds the binding; the
    // button has no Probe of its own.
    auto objectTemplate = std::make_shared<engine::ObjectTemplate>(
        engine::Json::parse(R"({"name": "Root", "components": [{"type": "Canvas"}, {"type": "Probe"}], "children": [
          {"name": "Button", "components": [
            {"type": "LayoutRect", "sizeDelta": [100, 100]}, {"type": "Image"},
            {"type": "Button", "onClick": [
              {"target": ".", "component": "Probe", "operation": "OnClickCount"},
              {"target": ".", "component": "Probe", "operation": "OnClickAdd", "argument": 7},
              {"target": ".", "component": "Probe", "operation": "OnMissing"}]}]}]})"),
        "Inline.json");
    engine::SceneObject* root = world.engine.Instantiate(*objectTemplate);
    ASSERT_NE(root, nullptr);
    // Capturing starts after Instantiate, so the error expected below comes from the tap that runs
    // the unknown operation. The bindings listed before it must still have done their work.
    engine::LogCapture log;
    world.Tap(kCentre);
    auto* probe = root->GetComponent<Probe>();
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_EQ(probe->added, 7);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "UI handler Probe.OnMissing: the component has no such operation"));
}

TEST(EventSystem, AMovedPressOverTheSameButtonStillClicksWithoutADragHandler) {
    EventWorld world;
    int clicks = 0;
    engine::Button* button = world.MakeButton("Button", {0, 0}, &clicks);
    (void)button;
    world.engine.GetInput().QueuePointerDown(kCentre);
    world.engine.RunFrame();
    // The move and the release are handled in one frame. Both are at y 510, inside the button's
    // 430 to 530, so the press still counts as a click.
    world.engine.GetInput().QueuePointerMove(kCentre + glm::vec2(0, 30));
    world.engine.GetInput().QueuePointerUp(kCentre + glm::vec2(0, 30));
    world.engine.RunFrame();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
