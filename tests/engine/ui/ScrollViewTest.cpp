#include "engine/ui/ScrollView.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A 200 × 200 view over content 200 × 20000 tall, at the screen's centre.
struct ScrollWorld : testsupport::UiWorld {
    explicit ScrollWorld(bool inertia) {
        engine::SceneObject* canvas = MakeCanvas();
        engine::SceneObject* view = MakeImage(canvas, "View", {200, 200});
        content = MakeRect(view, "Content", {200, 20000})->GetComponent<engine::LayoutRect>();
        content->SetAnchors({0.5f, 1}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        scroll = view->AddComponent<engine::ScrollView>();
        scroll->SetContent(content);
        scroll->SetInertia(inertia);
        engine.RunFrame();
    }
    // The finger moves up by step pixels a frame, count times, rests still for rest frames, then lifts.
    void Swipe(float step, int count, int rest) {
        glm::vec2 point(270, 480);
        engine.GetInput().QueuePointerDown(point);
        engine.RunFrame();
        for (int i = 0; i < count; ++i) {
            point.y += step;
            engine.GetInput().QueuePointerMove(point);
            if (i == count - 1 && rest == 0) engine.GetInput().QueuePointerUp(point);
            engine.RunFrame();
        }
        for (int i = 0; i < rest; ++i) engine.RunFrame();
        if (rest > 0) {
            engine.GetInput().QueuePointerUp(point);
            engine.RunFrame();
        }
    }
    float Offset() const { return content->AnchoredPosition().y; }

    engine::LayoutRect* content = nullptr;
    engine::ScrollView* scroll = nullptr;
};

TEST(ScrollView, AFlingCarriesOnSlowingDownOnlyWhenLetGoWhileMovingWithInertia) {
    struct Case {
        const char* name;
        bool inertia;
        int rest;                  // frames the finger stays still before lifting
        float minCoast, maxCoast;  // distance moved after the finger lifted
    };
    const Case cases[] = {
        {"a swipe let go while moving", true, 0, 1000.0f, 4000.0f},
        {"a finger that stopped before lifting", true, 5, 0.0f, 2.0f},
        {"a swipe without inertia", false, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollWorld world(c.inertia);
        world.Swipe(50.0f, 4, c.rest);  // 3000 units a second
        float released = world.Offset();
        for (int i = 0; i < 600; ++i) world.engine.RunFrame();
        EXPECT_GE(world.Offset() - released, c.minCoast);
        EXPECT_LE(world.Offset() - released, c.maxCoast);
        EXPECT_EQ(world.scroll->Velocity(), glm::vec2(0.0f));  // at rest after ten seconds
    }
}

TEST(ScrollView, AFlingStopsAtTheEndOfTheContent) {
    ScrollWorld world(true);
    world.content->SetSizeDelta({200, 1000});
    world.engine.RunFrame();
    world.Swipe(100.0f, 3, 0);  // 300 by hand, then a fling of 6000 units a second
    for (int i = 0; i < 60; ++i) world.engine.RunFrame();
    EXPECT_FLOAT_EQ(world.Offset(), 800.0f);  // 1000 tall in 200
    EXPECT_EQ(world.scroll->Velocity(), glm::vec2(0.0f));
}

}  // namespace
