/*
 * Checks what the UI sends to be drawn by building small trees of canvases, images, labels and a
 * scroll view, laying them out and reading back quads or glyphs. Most tests change a component,
 * run a frame and read the draw list again, since changes appear there only once a frame has run.
 * Quads come in drawing order, back to front, and their corners are in canvas units with y
 * pointing up. Expected positions follow from a canvas centred on (270, 480), where a rectangle
 * sits unless its anchors are changed.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

TEST(CanvasGroup, OpacityMultipliesDownTheTree) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    engine::SceneObject* outer = world.MakeRect(canvas, "Outer", {200, 200});
    outer->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    engine::SceneObject* inner = world.MakeRect(outer, "Inner", {100, 100});
    inner->AddComponent<engine::CanvasGroup>()->SetAlpha(0.4f);
    engine::SceneObject* image = world.MakeImage(inner, "Image", {10, 10});
    image->GetComponent<engine::Image>()->SetColor({1, 0, 0, 0.5f});
    engine::SceneObject* sibling = world.MakeImage(outer, "Sibling", {10, 10});
    (void)sibling;

    world.engine.RunFrame();
    const auto& quads = world.engine.UiDraw().quads;
    ASSERT_EQ(quads.size(), 2u);
    // Two groups and the image's own alpha multiply: 0.5 * 0.4 * 0.5 = 0.1.
    EXPECT_NEAR(quads[0].color.a, 0.5f * 0.4f * 0.5f, 1e-6f);
    EXPECT_NEAR(quads[1].color.a, 0.5f, 1e-6f);  // only the outer group above it
    // EffectiveAlpha covers only the groups, 0.5 * 0.4 = 0.2, and leaves out the image's own
    // colour.
    EXPECT_NEAR(engine::CanvasGroup::EffectiveAlpha(*image), 0.2f, 1e-6f);

    outer->GetComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
    world.engine.RunFrame();
    EXPECT_TRUE(world.engine.UiDraw().quads.empty());  // fully transparent quads are not drawn
}

// The canvas with the higher sort order is created first, so creation order alone would draw it
// first and fail. Within one canvas a parent is drawn before its child, which puts red under green
// and blue on top of both.
TEST(DrawList, CanvasesDrawBackToFrontBySortOrderAndTreeOrder) {
    testsupport::UiWorld world;
    engine::SceneObject* front = world.MakeCanvas("Front", 10);
    engine::SceneObject* back = world.MakeCanvas("Back", -1);
    world.MakeImage(front, "F", {10, 10})->GetComponent<engine::Image>()->SetColor({0, 0, 1, 1});
    engine::SceneObject* parent = world.MakeImage(back, "B1", {10, 10});
    parent->GetComponent<engine::Image>()->SetColor({1, 0, 0, 1});
    world.MakeImage(parent, "B2", {10, 10})->GetComponent<engine::Image>()->SetColor({0, 1, 0, 1});
    world.engine.RunFrame();
    const auto& quads = world.engine.UiDraw().quads;
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(quads[1].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(quads[2].color, glm::vec4(0, 0, 1, 1));
}

TEST(Image, DrawsIntoTheRectangleThatReplacedItsOldOneAndNothingOnceNoneIsLeft) {
    testsupport::UiWorld world;
    engine::SceneObject* image = world.MakeImage(world.MakeCanvas(), "Image", {10, 10});
    world.engine.RunFrame();
    ASSERT_EQ(world.engine.UiDraw().quads.size(), 1u);

    // Destruction waits for the end of the frame, so for a while the object has both the old
    // rectangle and the new one. The image must let go of the old one and pick up its replacement
    // by itself.
    image->GetComponent<engine::LayoutRect>()->Destroy();
    image->AddComponent<engine::LayoutRect>()->SetSizeDelta({40, 20});
    world.engine.RunFrame();
    world.engine.RunFrame();  // the old rectangle is gone after the first
    const auto& quads = world.engine.UiDraw().quads;
    ASSERT_EQ(quads.size(), 1u);
    // Corners 0 and 2 are diagonally opposite, so their difference is the size of the quad.
    EXPECT_EQ(quads[0].corners[2] - quads[0].corners[0], glm::vec2(40, 20));

    image->GetComponent<engine::LayoutRect>()->Destroy();
    world.engine.RunFrame();
    world.engine.RunFrame();
    EXPECT_TRUE(world.engine.UiDraw().quads.empty());
}

TEST(Image, FilledImagesShowTheirFillAmountFromTheOrigin) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    auto* image = world.MakeImage(canvas, "Gauge", {200, 20})->GetComponent<engine::Image>();
    image->SetType(engine::Image::Type::Filled);
    image->SetFillAmount(0.25f);
    world.engine.RunFrame();
    ASSERT_EQ(world.engine.UiDraw().quads.size(), 1u);
    const auto& quad = world.engine.UiDraw().quads[0];
    // The gauge is 200 wide around x = 270 and so runs from 170 to 370. A quarter of it is 50,
    // which fills 170 to 220, and the texture is cut at the same share, 0.25, instead of being
    // squeezed.
    EXPECT_NEAR(quad.corners[0].x, 170.0f, 1e-3f);
    EXPECT_NEAR(quad.corners[1].x, 220.0f, 1e-3f);
    EXPECT_NEAR(quad.uvs[1].x, 0.25f, 1e-6f);

    // Origin 1 fills from the right edge: 370 - 50 = 320.
    image->SetFillOrigin(1);
    world.engine.RunFrame();
    EXPECT_NEAR(world.engine.UiDraw().quads[0].corners[0].x, 320.0f, 1e-3f);
    // Amounts above 1 are clamped when they are set, so no frame is needed before reading the
    // value back.
    image->SetFillAmount(2.0f);
    EXPECT_EQ(image->FillAmount(), 1.0f);
    image->SetFillAmount(0.0f);
    world.engine.RunFrame();
    EXPECT_TRUE(world.engine.UiDraw().quads.empty());
}

TEST(RichText, ColourTagsColourTheirCharacters) {
    struct Case {
        const char* text;
        std::size_t characters;
        // No value means that no tag applies and the character has no colour of its own, which is
        // different from being tagged white.
        std::optional<glm::vec4> firstColor;
        std::optional<glm::vec4> lastColor;
    };
    const glm::vec4 red(1, 0, 0, 1);
    const glm::vec4 half(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x80 / 255.0f);
    // The nested row shows that a closing tag returns to the enclosing colour: c is red again
    // after the yellow b. Tags that are kept as text count character by character, so "<b>x</b>"
    // gives 3 + 1 + 4 = 8. The last row is five bytes but three characters, as each accented
    // letter takes two bytes.
    const Case cases[] = {
        {"plain", 5, std::nullopt, std::nullopt},
        {"<color=red>ab</color>c", 3, red, std::nullopt},
        {"a<color=#11223380>b</color>", 2, std::nullopt, half},
        {"<color=red>a<color=yellow>b</color>c</color>", 3, red, red},
        {"<b>x</b>", 8, std::nullopt, std::nullopt},           // unknown tags stay as text
        {"<color=nonsense>x", 17, std::nullopt, std::nullopt},  // so do bad colours
        {"\xC3\xA9t\xC3\xA9", 3, std::nullopt, std::nullopt},   // UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto characters = engine::ParseRichText(c.text);
        ASSERT_EQ(characters.size(), c.characters);
        EXPECT_EQ(characters.front().color, c.firstColor);
        EXPECT_EQ(characters.back().color, c.lastColor);
    }
    EXPECT_EQ(engine::ParseRichText("<color=yellow>b</color>")[0].color, engine::ParseTagColor("yellow"));
    // Passing false turns tag parsing off, so all 20 characters of the text remain: 11 for the
    // opening tag, 1 for the letter and 8 for the closing tag.
    EXPECT_EQ(engine::ParseRichText("<color=red>a</color>", false).size(), 20u);
}

TEST(TextLabel, DrawsTaggedGlyphsInTheirColourInsideItsRectangle) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    engine::SceneObject* object = world.MakeRect(canvas, "Label", {400, 100});
    auto* label = object->AddComponent<engine::TextLabel>();
    label->SetText("A<color=red>B</color> C");
    label->SetColor({1, 1, 1, 0.5f});
    label->SetFontSize(40);
    label->SetAlignment(engine::TextLabel::Alignment::MiddleCenter);
    world.engine.RunFrame();
    const auto& quads = world.engine.UiDraw().quads;
    ASSERT_EQ(quads.size(), 3u);  // the space has no quad
    EXPECT_EQ(quads[0].color, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(quads[1].color, glm::vec4(1, 0, 0, 0.5f));  // the tag's colour, the label's opacity
    ASSERT_NE(quads[0].texture, nullptr);
    float left = quads[0].corners[0].x;
    float right = quads[2].corners[1].x;
    // The tolerance allows for the blank margins around glyphs, which make the visible ink sit
    // slightly off the exact centre.
    EXPECT_NEAR((left + right) * 0.5f, 270.0f, 4.0f);  // centred
    for (const auto& quad : quads) {
        // The label is 100 tall around y = 480, which gives the limits 430 and 530.
        EXPECT_GT(quad.corners[0].y, 430.0f);
        EXPECT_LT(quad.corners[2].y, 530.0f);
    }
}

TEST(TextLabel, WrapsBetweenWordsAndBreaksAtNewlines) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    // At size 30 a width of 120 has room for one "wide" on a row but not for two, so three words
    // need three rows.
    auto* label = world.MakeRect(canvas, "Label", {120, 300})->AddComponent<engine::TextLabel>();
    label->SetFontSize(30);
    label->SetText("wide wide wide");
    world.Ui().LayOut();
    // Rows are where the glyph tops jump by more than half a line.
    std::vector<float> tops;
    for (const auto& glyph : label->Glyphs()) tops.push_back(glyph.local.max.y);
    int rows = tops.empty() ? 0 : 1;
    // With y pointing up a new row has lower tops. Only a drop of more than 15, half the font
    // size, counts, so the smaller step from a tall letter to a short one within a word does not.
    for (std::size_t i = 1; i < tops.size(); ++i) rows += tops[i] < tops[i - 1] - 15.0f ? 1 : 0;
    EXPECT_EQ(rows, 3);
    // Three words of four letters; the spaces produce no glyphs.
    EXPECT_EQ(label->Glyphs().size(), 12u);
    // The preferred width is that of the text without wrapping, so it exceeds the box it was
    // wrapped into.
    EXPECT_GT(label->PreferredWidth(), 120.0f);

    label->SetText("a\nb");
    // Turning wrapping off must not affect explicit newlines.
    label->SetWrap(false);
    world.Ui().LayOut();
    ASSERT_EQ(label->Glyphs().size(), 2u);
    // The bottom of the first letter lies above the top of the second, give or take one unit.
    EXPECT_GT(label->Glyphs()[0].local.min.y, label->Glyphs()[1].local.max.y - 1.0f);
}

TEST(ScrollView, DraggingMovesTheContentWithinRangeAndClipsWhatIsOutside) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    engine::SceneObject* view = world.MakeImage(canvas, "View", {200, 200});
    engine::SceneObject* content = world.MakeRect(view, "Content", {200, 600});
    auto* contentRect = content->GetComponent<engine::LayoutRect>();
    // Stretched across the view and hung from its top edge: the zero width in the size delta means
    // as wide as the view, and the height is a fixed 600. With the pivot at the top, a growing y
    // position moves the content up and reveals what is lower down.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, 600});
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->SetContent(contentRect);
    engine::SceneObject* item = world.MakeImage(content, "Item", {200, 100});
    auto* itemRect = item->GetComponent<engine::LayoutRect>();
    // The item fills the last 100 units of the content, from 500 to 600 below its top, while the
    // view shows 0 to 200 at first.
    itemRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    itemRect->SetPivot({0.5f, 0});  // at the bottom of the content, below the viewport
    int changes = 0;
    scroll->OnValueChanged().Add([&] { ++changes; });

    world.engine.RunFrame();
    // Vertical position 1 is the top of the content and 0 is the bottom.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    std::size_t hiddenQuads = world.engine.UiDraw().quads.size();
    EXPECT_EQ(hiddenQuads, 1u);  // the viewport image only: the item is clipped away

    // The centre of the canvas, which lies inside the view, so the press lands on it.
    glm::vec2 start(270, 480);
    world.engine.GetInput().QueuePointerDown(start);
    world.engine.RunFrame();
    // The content follows the pointer one to one while it is within range, so 250 up moves it by
    // 250.
    world.engine.GetInput().QueuePointerMove(start + glm::vec2(0, 250));
    world.engine.RunFrame();
    EXPECT_NEAR(contentRect->AnchoredPosition().y, 250.0f, 1e-3f);
    world.engine.GetInput().QueuePointerMove(start + glm::vec2(0, 2000));  // far past the end
    // Move and release are queued for the same frame, and the move must still take effect before
    // the drag ends.
    world.engine.GetInput().QueuePointerUp(start + glm::vec2(0, 2000));
    world.engine.RunFrame();
    EXPECT_NEAR(contentRect->AnchoredPosition().y, 400.0f, 1e-3f);  // 600 tall in 200: 400 of range
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-5f);
    EXPECT_GE(changes, 2);
    // At offset 400 the view shows 400 to 600 of the content, which includes the whole item.
    EXPECT_EQ(world.engine.UiDraw().quads.size(), 2u);  // the item has scrolled into view
}

}  // namespace
