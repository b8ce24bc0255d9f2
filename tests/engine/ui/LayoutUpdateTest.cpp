/*
 * Checks that the UI's shortcuts, which skip layout passes and keep quads from earlier frames,
 * draw exactly what a full rebuild would. A test typically builds a small hierarchy, runs a frame
 * to settle it, notes counters or quads, makes a change and runs another frame. The drawn list is
 * then compared with one built from scratch, while LayoutPasses, QuadBuilds and the list's
 * revision show how much work was done again. In the parameterised suites each case supplies the
 * change to make.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The colours double as names: a test gives an object a colour and later finds its quad by it. The
// match is exact, so objects that LeftOf has to tell apart must not share a colour.
constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1};

// Equality is exact and order counts, because the list is in draw order. A quad that was kept must
// hold the very numbers a rebuild gives; a difference in the last bit of one corner fails the
// test.
bool SameQuads(const std::vector<engine::UiQuad>& a, const std::vector<engine::UiQuad>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            if (a[i].corners[c] != b[i].corners[c] || a[i].uvs[c] != b[i].uvs[c]) return false;
        }
        if (a[i].color != b[i].color || a[i].texture != b[i].texture) return false;
    }
    return true;
}

// The left edge of the one quad of this colour, or NaN when none is drawn.
float LeftOf(const std::vector<engine::UiQuad>& quads, const glm::vec4& color) {
    // Corner 0 is the lower left of an upright quad. On a turned quad it is still the first
    // corner, which need not be the leftmost.
    for (const engine::UiQuad& quad : quads) {
        if (quad.color == color) return quad.corners[0].x;
    }
    // NaN fails near, equal, less and greater checks alike, so in those an absent quad cannot pass
    // for one at some position.
    return std::nanf("");
}

std::size_t CountOf(const std::vector<engine::UiQuad>& quads, const glm::vec4& color) {
    std::size_t count = 0;
    for (const engine::UiQuad& quad : quads) count += quad.color == color ? 1 : 0;
    return count;
}

// What laying everything out from scratch draws now.
std::vector<engine::UiQuad> FromScratch(testsupport::UiWorld& world) {
    // This remakes the world's own quads but writes them to a separate list, so the last frame's
    // list is still there to compare with. Check the counters before calling it, since it does
    // again the work they count.
    world.Ui().RemakeAllQuads();
    engine::UiDrawList list;
    world.Ui().BuildDrawList(list);
    return list.quads;
}

TEST(LabelRebuild, ALabelWhoseTextDidNotChangeIsNeitherLaidOutNorDrawnAgain) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    auto* still = world.MakeRect(canvas, "Still", {300, 50}, {0, 100})->AddComponent<engine::TextLabel>();
    still->SetText("STAGE 1");
    auto* timer = world.MakeRect(canvas, "Timer", {300, 50}, {0, -100})->AddComponent<engine::TextLabel>();
    timer->SetText("0.00");
    world.engine.RunFrame();
    // Taken after the first frame, which has to lay out and build everything once; what matters is
    // the growth from here.
    const std::uint64_t stillLayouts = still->GlyphLayouts();
    const std::uint64_t stillBuilds = still->QuadBuilds();
    const std::uint64_t timerBuilds = timer->QuadBuilds();
    const std::uint64_t passes = world.Ui().LayoutPasses();

    // The timer goes from 0.00 to 1.00 and on to 5.00, a new text in each of five frames, so its
    // quads are built five more times. The frame after the loop sets 5.00 again and must add
    // nothing.
    for (int frame = 1; frame <= 5; ++frame) {
        timer->SetText(std::to_string(frame) + ".00");
        world.engine.RunFrame();
    }
    timer->SetText("5.00");  // the same text again
    still->SetText("STAGE 1");
    world.engine.RunFrame();

    EXPECT_EQ(still->GlyphLayouts(), stillLayouts);
    EXPECT_EQ(still->QuadBuilds(), stillBuilds);
    EXPECT_EQ(timer->QuadBuilds(), timerBuilds + 5);
    EXPECT_EQ(world.Ui().LayoutPasses(), passes);  // a label's own text needs no layout of the rest
    std::vector<engine::UiQuad> drawn = world.engine.UiDraw().quads;
    // Each placed glyph gives one quad, so the two labels account for the whole list.
    EXPECT_EQ(drawn.size(), still->Glyphs().size() + timer->Glyphs().size());
    EXPECT_TRUE(SameQuads(drawn, FromScratch(world)));
}

TEST(LayoutChange, AScrollViewShownClipsToItsViewportAsLaidOutInTheSameFrame) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    engine::SceneObject* view = world.MakeRect(canvas, "View", {300, 300});
    // Hidden before the first frame, so the viewport has had no layout when the view is shown.
    // Clipping must use the layout made in that same frame.
    view->SetActive(false);
    engine::SceneObject* viewport = world.MakeRect(view, "Viewport", {0, 0});
    viewport->GetComponent<engine::LayoutRect>()->SetAnchors({0, 0}, {1, 1});  // the whole view
    engine::SceneObject* content = world.MakeRect(viewport, "Content", {300, 300});
    // Inside the 300-wide viewport, outside the 100-wide rectangle a viewport has before its first layout.
    world.MakeImage(content, "Item", {20, 20}, {120, 0})->GetComponent<engine::Image>()->SetColor(kRed);
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->SetContent(content->GetComponent<engine::LayoutRect>());
    scroll->SetViewport(viewport->GetComponent<engine::LayoutRect>());
    world.engine.RunFrame();

    view->SetActive(true);
    world.engine.RunFrame();
    // The item spans 110 to 130 from the view's centre. The laid-out viewport reaches 150 and
    // keeps it; clipping to the earlier 100-wide rectangle would stop at 50 and drop it.
    EXPECT_EQ(CountOf(world.engine.UiDraw().quads, kRed), 1u);
    EXPECT_TRUE(SameQuads(world.engine.UiDraw().quads, FromScratch(world)));
}

TEST(LayoutChange, ARectanglePutOnAScreenPointIsDrawnThereWithoutALayoutPassAndALaterPassKeepsItThere) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    // The panel is off centre, so a screen point differs from the marker's place within its
    // parent: the panel's centre is at x 320, and screen x 100 lies 220 to the left of it.
    engine::SceneObject* panel = world.MakeImage(canvas, "Panel", {200, 200}, {50, 0});
    engine::SceneObject* marker = world.MakeImage(panel, "Marker", {20, 20});
    marker->GetComponent<engine::Image>()->SetColor(kRed);
    world.engine.RunFrame();
    const std::uint64_t passes = world.Ui().LayoutPasses();

    for (glm::vec2 point : {glm::vec2(100, 60), glm::vec2(130.5f, 700.25f)}) {
        marker->GetComponent<engine::LayoutRect>()->SetScreenPosition(point);
        world.engine.RunFrame();
        // The marker is 20 wide about its centre, so x 100 gives a left edge of 90, and 130.5
        // gives 120.5.
        EXPECT_NEAR(LeftOf(world.engine.UiDraw().quads, kRed), point.x - 10, 1e-3f);
    }
    EXPECT_EQ(world.Ui().LayoutPasses(), passes);
    EXPECT_TRUE(SameQuads(world.engine.UiDraw().quads, FromScratch(world)));
}

TEST(LayoutChange, AClippedImageShownAgainAfterItsViewShrankIsClippedWhereAFreshLayoutClipsIt) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    engine::SceneObject* view = world.MakeRect(canvas, "View", {100, 100});
    engine::SceneObject* viewport = world.MakeRect(view, "Viewport", {0, 0});
    viewport->GetComponent<engine::LayoutRect>()->SetAnchors({0, 0}, {1, 1});
    engine::SceneObject* content = world.MakeRect(viewport, "Content", {100, 100});
    auto* item = world.MakeImage(content, "Item", {60, 20}, {40, 0})->GetComponent<engine::Image>();  // half outside
    item->SetColor(kRed);
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->SetContent(content->GetComponent<engine::LayoutRect>());
    scroll->SetViewport(viewport->GetComponent<engine::LayoutRect>());
    world.engine.RunFrame();

    // Hiding, shrinking and showing each get a frame of their own, so the item is not being drawn
    // in the frame where its clip rectangle changes.
    item->SetEnabled(false);
    world.engine.RunFrame();
    // At half scale the item spans 5 to 35 from the view's centre and the viewport ends at 25. A
    // clip edge kept from before, at 50, would leave the item whole.
    view->Node().SetLocalScale({0.5f, 0.5f, 1.0f});  // the viewport shrinks, and no layout hears of it
    world.engine.RunFrame();
    item->SetEnabled(true);
    world.engine.RunFrame();

    EXPECT_EQ(CountOf(world.engine.UiDraw().quads, kRed), 1u);
    EXPECT_TRUE(SameQuads(world.engine.UiDraw().quads, FromScratch(world)));
}

// A faded group holding an image, and two images beside it.
struct Scene {
    // The hierarchy sets the draw order: Inside within the group, then Still, then Other, one quad
    // each. The patch cases below name quads by that index, so adding or reordering images here
    // means changing their spans.
    explicit Scene(testsupport::UiWorld& world) {
        canvas = world.MakeCanvas();
        group = world.MakeRect(canvas, "Group", {200, 200}, {0, 200});
        group->AddComponent<engine::CanvasGroup>();
        inside = world.MakeImage(group, "Inside", {20, 20})->GetComponent<engine::Image>();
        still = world.MakeImage(canvas, "Still", {20, 20}, {0, -200})->GetComponent<engine::Image>();
        other = world.MakeImage(canvas, "Other", {20, 20}, {100, -200})->GetComponent<engine::Image>();
    }
    // Plain pointers to objects living in the world, so they hold only while the world and those
    // objects do.
    engine::SceneObject* canvas;
    engine::SceneObject* group;
    engine::Image* inside;
    engine::Image* still;
    engine::Image* other;
};

struct ReuseCase {
    const char* name;
    std::function<void(Scene&)> change;  // made in the frame of a whole layout pass
    // Matched against the owners' names given in Scene's constructor. A name that fits no image is
    // not reported; it just means no rebuild is expected.
    std::vector<const char*> remade;      // of Inside, Still, Other
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const ReuseCase& c, std::ostream* os) { *os << c.name; }

class QuadReuse : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(QuadReuse, AWholeLayoutPassRemakesTheQuadsOfWhatChangedAndKeepsTheRest) {
    testsupport::UiWorld world;
    Scene scene(world);
    world.engine.RunFrame();
    const std::uint64_t passes = world.Ui().LayoutPasses();
    std::vector<engine::Image*> images{scene.inside, scene.still, scene.other};
    std::vector<std::uint64_t> builds;
    for (engine::Image* image : images) builds.push_back(image->QuadBuilds());

    GetParam().change(scene);
    // Adding an image in the same frame as the change forces the whole pass, during which
    // unchanged quads must survive. The new image is not among those counted.
    world.MakeImage(scene.canvas, "Added", {5, 5}, {-100, 0});  // the hierarchy changes: a whole pass
    world.engine.RunFrame();

    EXPECT_EQ(world.Ui().LayoutPasses(), passes + 1);
    for (std::size_t i = 0; i < images.size(); ++i) {
        // An image that is listed must be built exactly once more, and one that is not must not be
        // built at all. For AGroupsOpacity, Inside goes up by 1 while Still and Other keep their
        // counts.
        bool remade = std::find_if(GetParam().remade.begin(), GetParam().remade.end(), [&](const char* name) {
                          return images[i]->Owner().Name() == name;
                      }) != GetParam().remade.end();
        EXPECT_EQ(images[i]->QuadBuilds(), builds[i] + (remade ? 1 : 0)) << images[i]->Owner().Name();
    }
    EXPECT_TRUE(SameQuads(world.engine.UiDraw().quads, FromScratch(world)));
}

// The cases go through things a quad depends on: the image's own colour, size and turn, its
// group's opacity, its parent's place, and which parent it has. In AGroupsOpacity and
// AParentsPlace Inside is remade although no call touches it. NothingElse is the control: the
// added image alone must cost the other three nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuadReuse,
    ::testing::Values(
        ReuseCase{"NothingElse", [](Scene&) {}, {}},
        ReuseCase{"AColour", [](Scene& s) { s.other->SetColor(kRed); }, {"Other"}},
        ReuseCase{"AGroupsOpacity", [](Scene& s) { s.group->GetComponent<engine::CanvasGroup>()->SetAlpha(0.5f); },
                  {"Inside"}},
        ReuseCase{"AParentsPlace",
                  [](Scene& s) { s.group->GetComponent<engine::LayoutRect>()->SetAnchoredPosition({30, 200}); },
                  {"Inside"}},
        ReuseCase{"ASize", [](Scene& s) { s.still->Rect()->SetSizeDelta({40, 20}); }, {"Still"}},
        ReuseCase{"AParent", [](Scene& s) { s.other->Owner().SetParent(s.group, false); }, {"Other"}},
        ReuseCase{"ATurn", [](Scene& s) { s.still->Node().SetLocalEulerDegrees({0, 0, 30}); }, {"Still"}}),
    [](const ::testing::TestParamInfo<ReuseCase>& info) { return std::string(info.param.name); });

struct PatchCase {
    const char* name;
    std::function<void(Scene&)> change;
    // A span is a run in the quad list, given as first index and count, so {1, 1} is the second
    // quad alone.
    std::vector<engine::UiDrawList::Span> patched;  // empty: the list is written whole
};

void PrintTo(const PatchCase& c, std::ostream* os) { *os << c.name; }

class DrawListPatch : public ::testing::TestWithParam<PatchCase> {};

TEST_P(DrawListPatch, QuadsRemadeAsManyAsBeforeAreRewrittenInPlaceAndNamedElseTheListIsWrittenWhole) {
    testsupport::UiWorld world;
    Scene scene(world);
    world.engine.RunFrame();
    // Kept as a number, because the next frame changes the list that UiDraw gives out.
    const std::uint64_t revision = world.engine.UiDraw().revision;

    GetParam().change(scene);
    world.engine.RunFrame();

    const engine::UiDrawList& list = world.engine.UiDraw();
    EXPECT_NE(list.revision, revision);
    // A patched list names the revision it builds on, so a holder of that revision needs just the
    // named spans. A 0 means there is no such base and the whole list must be taken.
    EXPECT_EQ(list.patchOf, GetParam().patched.empty() ? 0u : revision);
    // Asserted and not merely expected, because the loop below indexes both vectors up to this
    // size.
    ASSERT_EQ(list.patched.size(), GetParam().patched.size());
    for (std::size_t i = 0; i < list.patched.size(); ++i) {
        EXPECT_EQ(list.patched[i].first, GetParam().patched[i].first);
        EXPECT_EQ(list.patched[i].count, GetParam().patched[i].count);
    }
    EXPECT_TRUE(SameQuads(list.quads, FromScratch(world)));
}

// A turn, a colour or an opacity still leaves the image its one quad, which is rewritten at its
// index: Still at 1, Other at 2, Inside at 0. An alpha of 0 or a disabled image leaves none, so
// three quads become two and the list is written whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawListPatch,
    ::testing::Values(
        // Draw order: Inside, Still, Other.
        PatchCase{"ATurn", [](Scene& s) { s.still->Node().SetLocalEulerDegrees({0, 0, 30}); }, {{1, 1}}},
        PatchCase{"AColour", [](Scene& s) { s.other->SetColor(kRed); }, {{2, 1}}},
        PatchCase{"AGroupsOpacity", [](Scene& s) { s.group->GetComponent<engine::CanvasGroup>()->SetAlpha(0.5f); }, {{0, 1}}},
        PatchCase{"NoQuadLeft", [](Scene& s) { s.other->SetColor({1, 1, 1, 0}); }, {}},
        PatchCase{"AnImageHidden", [](Scene& s) { s.still->SetEnabled(false); }, {}}),
    [](const ::testing::TestParamInfo<PatchCase>& info) { return std::string(info.param.name); });

struct ShownCase {
    const char* name;
    std::function<void(Scene&)> change;  // made while Inside is hidden
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ShownAgain : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownAgain, AnImageHiddenAndShownAgainIsDrawnAndHitAsAFreshLayoutWouldWithoutALayoutPass) {
    testsupport::UiWorld world;
    Scene scene(world);
    scene.inside->SetColor(kGreen);
    world.engine.RunFrame();
    const std::size_t shownQuads = world.engine.UiDraw().quads.size();

    std::uint64_t passes = world.Ui().LayoutPasses();
    // Hiding must not cost a layout pass, and the image must go from drawing and hit tests alike.
    // The group around it has no image of its own, so a raycast at the same point finds nothing.
    scene.inside->SetEnabled(false);
    world.engine.RunFrame();
    EXPECT_EQ(world.Ui().LayoutPasses(), passes);
    EXPECT_EQ(CountOf(world.engine.UiDraw().quads, kGreen), 0u);
    EXPECT_EQ(world.Ui().Raycast(glm::vec2(scene.inside->Node().Position())), nullptr);

    // Inside is not drawn at this time, so the change has to show up once it is enabled again. The
    // pass counter is read afresh after this frame, because a case such as AWholePass may cause a
    // pass of its own.
    GetParam().change(scene);
    world.engine.RunFrame();
    passes = world.Ui().LayoutPasses();
    scene.inside->SetEnabled(true);
    world.engine.RunFrame();

    EXPECT_EQ(world.Ui().LayoutPasses(), passes);
    // Compared by the number of quads and not by green, since ItsColour has turned the image blue
    // by now. The raycast point is read from the node again because some cases move it.
    EXPECT_EQ(world.engine.UiDraw().quads.size(), shownQuads);
    EXPECT_EQ(world.Ui().Raycast(glm::vec2(scene.inside->Node().Position())), &scene.inside->Owner());
    EXPECT_TRUE(SameQuads(world.engine.UiDraw().quads, FromScratch(world)));
}

// The changes reach the hidden image in different ways: directly through its colour, place or
// turn, through its group's opacity or place, or by moving Other under the group, which brings on
// a whole pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownAgain,
    ::testing::Values(
        ShownCase{"NothingElse", [](Scene&) {}},
        ShownCase{"ItsColour", [](Scene& s) { s.inside->SetColor(kBlue); }},
        ShownCase{"ItsGroupsOpacity", [](Scene& s) { s.group->GetComponent<engine::CanvasGroup>()->SetAlpha(0.5f); }},
        ShownCase{"ItsParentsPlace",
                  [](Scene& s) { s.group->GetComponent<engine::LayoutRect>()->SetAnchoredPosition({30, 150}); }},
        ShownCase{"ItsOwnPlace", [](Scene& s) { s.inside->Rect()->SetScreenPosition({100, 100}); }},
        ShownCase{"ItsTurn", [](Scene& s) { s.inside->Node().SetLocalEulerDegrees({0, 0, 30}); }},
        ShownCase{"AWholePass", [](Scene& s) { s.other->Owner().SetParent(s.group, false); }}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

struct ArrangerCase {
    const char* name;
    // Makes the row's layout group active on a canvas that had none active (frames may pass).
    std::function<void(testsupport::UiWorld&, engine::SceneObject& row)> activate;
};

void PrintTo(const ArrangerCase& c, std::ostream* os) { *os << c.name; }

class FirstArranger : public ::testing::TestWithParam<ArrangerCase> {};

TEST_P(FirstArranger, ALayoutGroupThatBecomesTheOnlyActiveOnePlacesItsChildrenInThatFrame) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    engine::SceneObject* row = world.MakeRect(canvas, "Row", {400, 50});
    world.MakeImage(row, "First", {20, 20})->GetComponent<engine::Image>()->SetColor(kRed);
    world.MakeImage(row, "Second", {20, 20})->GetComponent<engine::Image>()->SetColor(kBlue);
    // This frame settles a canvas with no active layout group, the state the cases start from. The
    // assertion after it also proves that both images are drawn, since NaN does not compare equal
    // to itself.
    world.engine.RunFrame();
    // Without a group both sit on the row's centre.
    ASSERT_FLOAT_EQ(LeftOf(world.engine.UiDraw().quads, kRed), LeftOf(world.engine.UiDraw().quads, kBlue));

    GetParam().activate(world, *row);
    world.engine.RunFrame();
    const auto& quads = world.engine.UiDraw().quads;
    // First is 20 wide and the spacing is 10, so Second starts 30 further right.
    EXPECT_NEAR(LeftOf(quads, kBlue), LeftOf(quads, kRed) + 30, 1e-3f);
    EXPECT_TRUE(SameQuads(quads, FromScratch(world)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstArranger,
    ::testing::Values(
        ArrangerCase{"Added",
                     [](testsupport::UiWorld&, engine::SceneObject& row) {
                         row.AddComponent<engine::HorizontalLayoutGroup>()->SetSpacing(10);
                     }},
        ArrangerCase{"Enabled",
                     [](testsupport::UiWorld& world, engine::SceneObject& row) {
                         auto* group = row.AddComponent<engine::HorizontalLayoutGroup>();
                         group->SetSpacing(10);
                         // Disabled before a frame runs, so that frame passes without an active
                         // group and enabling it becomes the change under test.
                         group->SetEnabled(false);
                         world.engine.RunFrame();
                         group->SetEnabled(true);
                     }},
        ArrangerCase{"ShownWithItsObject",
                     [](testsupport::UiWorld& world, engine::SceneObject& row) {
                         // The row is hidden for a whole frame and then shown, so the group and
                         // its children come back together and must be arranged at once.
                         row.SetActive(false);
                         row.AddComponent<engine::HorizontalLayoutGroup>()->SetSpacing(10);
                         world.engine.RunFrame();
                         row.SetActive(true);
                     }}),
    [](const ::testing::TestParamInfo<ArrangerCase>& info) { return std::string(info.param.name); });

// A canvas with a row (a label, then a red tail, placed by a layout group) and a green panel
// holding a blue image.
struct Tree {
    // In the row the label takes the width of its text, which lets a new text push Tail along.
    // Panel spans x 220 to 320, and Inner, 10 wide and centred 20 right of Panel's centre, spans
    // 285 to 295; the expectations below build on these numbers.
    explicit Tree(testsupport::UiWorld& world) {
        engine::SceneObject* canvas = world.MakeCanvas();
        row = world.MakeRect(canvas, "Row", {400, 50}, {0, -200});
        row->AddComponent<engine::HorizontalLayoutGroup>()->SetSpacing(10);
        label = world.MakeRect(row, "Label", {10, 10});
        label->AddComponent<engine::TextLabel>()->SetText("ab");
        tail = world.MakeImage(row, "Tail", {20, 20});
        tail->GetComponent<engine::Image>()->SetColor(kRed);
        panel = world.MakeImage(canvas, "Panel", {100, 100}, {0, 200});
        panel->GetComponent<engine::Image>()->SetColor(kGreen);
        inner = world.MakeImage(panel, "Inner", {10, 10}, {20, 0});
        inner->GetComponent<engine::Image>()->SetColor(kBlue);
    }
    engine::SceneObject* row;
    engine::SceneObject* label;
    engine::SceneObject* tail;
    engine::SceneObject* panel;
    engine::SceneObject* inner;
};

struct LayoutCase {
    const char* name;
    // The world is passed along with the tree because a case may need it to make new objects, as
    // AnAddedChildIsDrawn does.
    std::function<void(testsupport::UiWorld&, Tree&)> change;
    // Checks the quads drawn in the frame of the change against those of the frame before.
    std::function<void(const std::vector<engine::UiQuad>& before, const std::vector<engine::UiQuad>& after)> expect;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutChange : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutChange, IsLaidOutAndDrawnInTheFrameOfTheChangeAsAFreshLayoutWould) {
    testsupport::UiWorld world;
    Tree tree(world);
    world.engine.RunFrame();
    world.engine.RunFrame();
    // A copy, because the engine's list is rewritten by the next frame and the case needs both
    // pictures side by side.
    std::vector<engine::UiQuad> before = world.engine.UiDraw().quads;
    GetParam().change(world, tree);
    world.engine.RunFrame();
    std::vector<engine::UiQuad> after = world.engine.UiDraw().quads;
    GetParam().expect(before, after);
    EXPECT_TRUE(SameQuads(after, FromScratch(world)));
}

// Each case checks the direct effect of its change, and the test body adds the comparison with a
// fresh layout. The direct check matters because the comparison alone would also pass if the
// change had no effect at all. In the first case the text grows from two letters to six, and Tail
// must move right by more than 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutChange,
    ::testing::Values(
        LayoutCase{"LongerTextPushesTheRowOn",
                   [](testsupport::UiWorld&, Tree& t) { t.label->GetComponent<engine::TextLabel>()->SetText("abcdef"); },
                   [](const auto& before, const auto& after) { EXPECT_GT(LeftOf(after, kRed), LeftOf(before, kRed) + 10); }},
        LayoutCase{"AMovedRectangleCarriesItsChildren",
                   [](testsupport::UiWorld&, Tree& t) {
                       // The y stays at 200 and x goes from 0 to 50, so both left edges move by
                       // 50, Inner's through its parent.
                       t.panel->GetComponent<engine::LayoutRect>()->SetAnchoredPosition({50, 200});
                   },
                   [](const auto& before, const auto& after) {
                       EXPECT_FLOAT_EQ(LeftOf(after, kGreen), LeftOf(before, kGreen) + 50);
                       EXPECT_FLOAT_EQ(LeftOf(after, kBlue), LeftOf(before, kBlue) + 50);
                   }},
        LayoutCase{"AResizedRectangleReplacesItsAnchoredChildren",
                   [](testsupport::UiWorld&, Tree& t) {
                       auto* inner = t.inner->GetComponent<engine::LayoutRect>();
                       inner->SetAnchors({1, 0.5f}, {1, 0.5f});  // on the panel's right edge
                       // Panel grows from 100 to 200 about its centre, so its left edge goes from
                       // 220 to 170 and its right edge from 320 to 370.
                       t.panel->GetComponent<engine::LayoutRect>()->SetSizeDelta({200, 100});
                   },
                   [](const auto& before, const auto& after) {
                       EXPECT_FLOAT_EQ(LeftOf(after, kGreen), LeftOf(before, kGreen) - 50);
                       // The old left edge plus 150 is the new right edge, 370. Adding the offset
                       // of 20 and taking off half of Inner's width of 10 gives 385.
                       EXPECT_FLOAT_EQ(LeftOf(after, kBlue), LeftOf(before, kGreen) + 150 + 20 - 5);
                   }},
        LayoutCase{"AnAddedChildIsDrawn",
                   [](testsupport::UiWorld& w, Tree& t) {
                       w.MakeImage(t.panel, "Added", {5, 5})->GetComponent<engine::Image>()->SetColor(kGrey);
                   },
                   [](const auto& before, const auto& after) {
                       EXPECT_EQ(after.size(), before.size() + 1);
                       EXPECT_EQ(CountOf(after, kGrey), 1u);
                   }},
        LayoutCase{"ADestroyedChildIsNoLongerDrawn", [](testsupport::UiWorld&, Tree& t) { t.inner->Destroy(); },
                   [](const auto& before, const auto& after) {
                       EXPECT_EQ(after.size(), before.size() - 1);
                       EXPECT_EQ(CountOf(after, kBlue), 0u);
                   }},
        LayoutCase{"ADeactivatedChildLeavesTheRow", [](testsupport::UiWorld&, Tree& t) { t.label->SetActive(false); },
                   [](const auto& before, const auto& after) {
                       // Tail takes over the label's width as well as the spacing of 10, so it
                       // moves left by more than 10.
                       EXPECT_LT(LeftOf(after, kRed), LeftOf(before, kRed) - 10);
                       EXPECT_EQ(after.size(), 3u);  // tail, panel, inner
                   }},
        LayoutCase{"ADisabledImageIsNoLongerDrawnButItsChildrenAre",
                   [](testsupport::UiWorld&, Tree& t) { t.panel->GetComponent<engine::Image>()->SetEnabled(false); },
                   [](const auto& before, const auto& after) {
                       // Disabling the Image takes away its quad but leaves the object active, so
                       // its rectangle still places Inner.
                       EXPECT_EQ(CountOf(after, kGreen), 0u);
                       EXPECT_FLOAT_EQ(LeftOf(after, kBlue), LeftOf(before, kBlue));
                   }},
        LayoutCase{"ARowKeepsAChildPutOnAScreenPointInPlace",
                   [](testsupport::UiWorld&, Tree& t) {
                       // The layout group decides where its children go, so it overrules the point
                       // in the same frame and Tail stays where the row puts it.
                       t.tail->GetComponent<engine::LayoutRect>()->SetScreenPosition({10, 10});
                   },
                   [](const auto& before, const auto& after) { EXPECT_FLOAT_EQ(LeftOf(after, kRed), LeftOf(before, kRed)); }},
        LayoutCase{"ARowAddedPlacesAChildPutOnAScreenPointInTheSameFrame",
                   [](testsupport::UiWorld&, Tree& t) {
                       t.panel->AddComponent<engine::HorizontalLayoutGroup>();
                       // Placed by the screen point alone, Inner would span x 5 to 15. The new
                       // group has to override that, so a left edge of 5 is the value ruled out
                       // below.
                       t.inner->GetComponent<engine::LayoutRect>()->SetScreenPosition({10, 10});
                   },
                   [](const auto&, const auto& after) { EXPECT_NE(LeftOf(after, kBlue), 5.0f); }},
        LayoutCase{"ATurnedNodeTurnsItsQuadsOnly",
                   [](testsupport::UiWorld&, Tree& t) {
                       // A quarter turn about the centre carries Inner's first corner from its
                       // lower left to its lower right, so its x goes from 285 to 295 while Panel
                       // stays put.
                       t.inner->Node().SetLocalEulerDegrees({0, 0, 90});
                   },
                   [](const auto& before, const auto& after) {
                       EXPECT_EQ(after.size(), before.size());
                       EXPECT_FLOAT_EQ(LeftOf(after, kGreen), LeftOf(before, kGreen));
                       EXPECT_NE(LeftOf(after, kBlue), LeftOf(before, kBlue));  // its first corner is elsewhere
                   }}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
