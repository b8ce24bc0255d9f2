/*
 * Checks the arithmetic that turns anchors, pivot, position and size into screen corners, for
 * single rectangles, nested ones, and scaled or turned ones. Each test sets up a rectangle and
 * calls LayOut before reading WorldCorners. The canvas test covers the step before that, the scale
 * from canvas units to pixels.
 */
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    // The size is the anchor span times the parent's size, plus sizeDelta. The pivot then sits at
    // its fraction of the anchor span, moved by anchoredPosition.
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 expectedMin, expectedMax;  // screen pixels on a 540 x 960 screen
};

class LayoutRectCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutRectCases, PlacesTheRectangleInScreenPixels) {
    const LayoutCase& c = GetParam();
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    engine::SceneObject* object = world.MakeRect(canvas, "Box", c.sizeDelta, c.anchoredPosition);
    auto* rect = object->GetComponent<engine::LayoutRect>();
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    world.Ui().LayOut();

    // For an upright rectangle corner 0 is the bottom left and corner 2 the top right, so these
    // two fix all four edges.
    auto corners = rect->WorldCorners();
    EXPECT_NEAR(corners[0].x, c.expectedMin.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.expectedMin.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, c.expectedMax.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, c.expectedMax.y, 1e-3f);
}

// StretchedWithMargins: the anchors span 540 x 960, and a sizeDelta of {-40, -60} leaves 500 x 900
// about the centre, so x runs from 20 to 520 and y from 30 to 930. AnchoredTopRightCorner: the
// pivot lands on 540 - 10 and 960 - 20, and the box extends left and down from {530, 940}.
INSTANTIATE_TEST_SUITE_P(
    AnchorsAndPivots, LayoutRectCases,
    ::testing::Values(
        LayoutCase{"CentredBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {220, 455}, {320, 505}},
        LayoutCase{"BottomLeftPivotAtCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {270, 480}, {370, 530}},
        LayoutCase{"AnchoredTopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {430, 890}, {530, 940}},
        LayoutCase{"StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30}, {520, 930}},
        LayoutCase{"StretchedAcrossTheBottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {0, 10}, {540, 90}},
        LayoutCase{"OffsetFromBottomLeft", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {40, 40}, {80, 180}, {120, 220}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutRect, ChildrenLayOutInsideTheirParentsRectangle) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    engine::SceneObject* panel = world.MakeRect(canvas, "Panel", {200, 100}, {100, 0});
    engine::SceneObject* child = world.MakeRect(panel, "Child", {20, 10});
    auto* rect = child->GetComponent<engine::LayoutRect>();
    rect->SetAnchors({1, 0}, {1, 0});
    rect->SetPivot({1, 0});
    world.Ui().LayOut();
    auto corners = rect->WorldCorners();
    // The panel spans x 270..470, y 430..530; the child sits in its bottom-right corner.
    EXPECT_NEAR(corners[0].x, 450.0f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 430.0f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 470.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 440.0f, 1e-3f);
}

TEST(LayoutRect, ScaleAndRotationComeFromThePositionNodeAboutThePivot) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    engine::SceneObject* bar = world.MakeRect(canvas, "Bar", {200, 20});
    auto* rect = bar->GetComponent<engine::LayoutRect>();
    rect->SetPivot({0, 0.5f});
    bar->Node().SetLocalScale({0.5f, 1, 1});
    world.Ui().LayOut();
    auto corners = rect->WorldCorners();
    EXPECT_NEAR(corners[0].x, 270.0f, 1e-3f);  // the left end stays put
    EXPECT_NEAR(corners[2].x, 370.0f, 1e-3f);  // half of 200 wide

    // The scale goes back to 1 first, so the turn is measured on the full length of 200.
    bar->Node().SetLocalScale({1, 1, 1});
    bar->Node().SetLocalEulerDegrees({0, 0, 90});
    world.Ui().LayOut();
    corners = rect->WorldCorners();
    // From the pivot at {270, 480} this corner is at {200, -10}. A quarter turn takes that to {10,
    // 200}, which gives {280, 680}.
    EXPECT_NEAR(corners[1].x, 280.0f, 1e-3f);  // bottom-right corner turned up above the pivot
    EXPECT_NEAR(corners[1].y, 680.0f, 1e-3f);
}

TEST(Canvas, ReferenceScalerMatchesWidthOrHeight) {
    testsupport::UiWorld world({1080, 2340});
    engine::SceneObject* canvas = world.MakeCanvas();
    auto* component = canvas->GetComponent<engine::Canvas>();
    // Match 0 scales by width, 1080 / 540 = 2, and match 1 by height, 2340 / 960 = 2.4375. It is
    // set back to 0 afterwards, because the corner figures below rely on a scale of 2.
    component->SetMatchWidthOrHeight(0.0f);
    EXPECT_NEAR(component->ScaleFactorFor({1080, 2340}), 2.0f, 1e-5f);
    component->SetMatchWidthOrHeight(1.0f);
    EXPECT_NEAR(component->ScaleFactorFor({1080, 2340}), 2340.0f / 960.0f, 1e-5f);
    component->SetMatchWidthOrHeight(0.0f);

    engine::SceneObject* corner = world.MakeRect(canvas, "Corner", {100, 100});
    auto* rect = corner->GetComponent<engine::LayoutRect>();
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    world.Ui().LayOut();
    auto corners = rect->WorldCorners();
    EXPECT_NEAR(corners[2].x, 1080.0f, 1e-2f);
    EXPECT_NEAR(corners[2].y, 2340.0f, 1e-2f);
    EXPECT_NEAR(corners[0].x, 880.0f, 1e-2f);  // 100 canvas units are 200 pixels
}

}  // namespace
