// Which UI quads surely hide the whole screen, and what a frame under one draws.
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCover.h"
#include "engine/render/Texture.h"
#include "CoverScene.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Portrait, with its centre at (270, 480), the point the rotated cases turn around.
constexpr glm::ivec2 kScreen{540, 960};

// Corners go round the outline from low, so neighbours in the array share an edge. The colour
// channels are arbitrary; only alpha and the texture bear on whether the quad can hide what lies
// under it.
engine::UiQuad Quad(glm::vec2 low, glm::vec2 high, float alpha = 1.0f, const engine::Texture* texture = nullptr) {
    engine::UiQuad quad;
    quad.corners[0] = low;
    quad.corners[1] = {high.x, low.y};
    quad.corners[2] = high;
    quad.corners[3] = {low.x, high.y};
    quad.color = {0.2f, 0.3f, 0.4f, alpha};
    quad.texture = texture;
    return quad;
}

// Turns each corner about centre by moving it to the origin, rotating and moving it back. glm
// matrices take columns, so the arguments read (cos, sin), then (-sin, cos).
engine::UiQuad Rotated(engine::UiQuad quad, float degrees, glm::vec2 centre) {
    float angle = glm::radians(degrees);
    glm::mat2 turn(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle));
    for (glm::vec2& corner : quad.corners) corner = centre + turn * (corner - centre);
    return quad;
}

// Swapping the two corners off the low-high diagonal keeps the same rectangle but walks its
// outline the other way round.
engine::UiQuad Mirrored(engine::UiQuad quad) {
    std::swap(quad.corners[1], quad.corners[3]);
    return quad;
}

// Builds a 3 by 3 RGBA texture with one alpha everywhere except in the middle pixel. That is pixel
// 4, whose alpha sits at byte 4 * 4 + 3 = 19, so looking at corners or edges alone would not find
// it.
std::shared_ptr<engine::Texture> Pixels(std::uint8_t alpha, std::uint8_t oneAlpha) {
    std::vector<std::uint8_t> rgba(3 * 3 * 4, 90);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = alpha;
    rgba[4 * 4 + 3] = oneAlpha;
    return std::make_shared<engine::Texture>(3, 3, std::move(rgba));
}

// The two rotated cases hang on geometry. Seen along axes turned 45 degrees, a screen corner is at
// most (270 + 480) / 1.414, about 530, from the centre, well inside half sides of 1070 and 1280.
// Turned by 1 degree, the screen-sized quad would need 270 * cos + 480 * sin, about 278, but
// reaches only 270, so corners of the screen show.
TEST(ScreenCover, AQuadCoversTheScreenOnlyWhenItIsOpaqueAndContainsTheWholeScreen) {
    const glm::vec2 screen(kScreen);
    auto opaque = Pixels(255, 255);
    auto holed = Pixels(255, 0);
    // One byte per pixel here, so nine bytes fill it. The full values must still not count as
    // opaque.
    engine::Texture coverage(3, 3, std::vector<std::uint8_t>(9, 255), engine::Texture::Format::Coverage8);
    // No pixel data at all: opacity that cannot be read must be answered with no cover.
    engine::Texture sizeOnly(3, 3, {});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        engine::UiQuad quad;
        bool covers;
    } cases[] = {
        {"the screen exactly", Quad({0, 0}, screen), true},
        {"larger than the screen", Quad({-50, -50}, screen + 50.0f), true},
        {"the screen mirrored (the other winding)", Mirrored(Quad({0, 0}, screen)), true},
        {"a square turned 45 degrees around the screen", Rotated(Quad({-800, -800}, {1340, 1760}), 45.0f, screen * 0.5f), true},
        {"a screen-sized quad turned 1 degree", Rotated(Quad({0, 0}, screen), 1.0f, screen * 0.5f), false},
        {"a pixel narrower than the screen", Quad({0, 0}, {screen.x - 1, screen.y}), false},
        {"a pixel short at the bottom", Quad({0, 1}, screen), false},
        {"alpha just below 1", Quad({0, 0}, screen, 0.999f), false},
        {"a texture whose every pixel is opaque", Quad({0, 0}, screen, 1.0f, opaque.get()), true},
        {"a texture with one transparent pixel", Quad({0, 0}, screen, 1.0f, holed.get()), false},
        {"a coverage texture, though all 255", Quad({0, 0}, screen, 1.0f, &coverage), false},
        {"a texture known by its size alone", Quad({0, 0}, screen, 1.0f, &sizeOnly), false},
        {"all corners at one point", Quad({10, 10}, {10, 10}), false},
        {"a corner that is not a number", Quad({nan, 0}, screen), false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ScreenCover::Covers(c.quad, kScreen), c.covers) << c.name;
}

// Later quads lie on top of earlier ones. Quads 0 and 2 both cover, so the answer is 2, and the
// small quad 3 above them does not matter. A screen of zero size gives no cover even though the
// list is full.
TEST(ScreenCover, TheTopmostCoveringQuadIsFoundAndNoneOnAnEmptyScreen) {
    engine::UiDrawList list;
    EXPECT_FALSE(engine::ScreenCover::Topmost(list, kScreen).has_value());
    const glm::vec2 screen(kScreen);
    list.quads = {Quad({0, 0}, screen), Quad({10, 10}, {50, 50}), Quad({0, 0}, screen), Quad({0, 0}, {50, 50})};
    EXPECT_EQ(engine::ScreenCover::Topmost(list, kScreen), std::optional<std::size_t>(2));
    EXPECT_FALSE(engine::ScreenCover::Topmost(list, {0, 0}).has_value());
}

// A list patched in place, as the UI system writes one: the patched span, the old revision named.
void Patch(engine::UiDrawList& list, std::uint32_t index, const engine::UiQuad& quad) {
    list.quads[index] = quad;
    list.patched = {{index, 1}};
    // Must be read before the increment: patching revision 7 leaves patchOf at 7 and revision at
    // 8, which ties the patch to the list the searcher saw last.
    list.patchOf = list.revision;
    ++list.revision;
}

// One ScreenCover is kept across all the steps, so each answer may build on the one before, and
// the stateless Topmost gives the expected value. The steps lead through 0, 2, 0, none, 1 and 3:
// the cover stays, moves up, falls back to a lower quad, vanishes and returns.
TEST(ScreenCover, AFrameAfterFrameSearchFollowsPatchesAsAWholeSearchWould) {
    const glm::vec2 screen(kScreen);
    engine::UiDrawList list;
    list.quads = {Quad({0, 0}, screen), Quad({10, 10}, {50, 50}), Quad({0, 0}, {60, 60}), Quad({5, 5}, {9, 9})};
    list.revision = 7;
    engine::ScreenCover cover;
    EXPECT_EQ(cover.Find(list, kScreen), std::optional<std::size_t>(0));
    EXPECT_EQ(cover.Find(list, kScreen), std::optional<std::size_t>(0));  // unchanged
    struct Step {
        const char* name;
        std::uint32_t index;
        engine::UiQuad quad;
    };
    const Step steps[] = {
        {"a small quad moved", 3, Quad({6, 6}, {9, 9})},
        {"a quad above grown over the screen", 2, Quad({0, 0}, screen)},
        {"that one faded a little", 2, Quad({0, 0}, screen, 0.5f)},
        {"the lowest cover made see-through", 0, Quad({0, 0}, screen, 0.99f)},
        {"a quad below the top grown over the screen", 1, Quad({-1, -1}, screen + 1.0f)},
        {"the top quad grown over the screen", 3, Quad({0, 0}, screen)},
    };
    for (const Step& step : steps) {
        Patch(list, step.index, step.quad);
        EXPECT_EQ(cover.Find(list, kScreen), engine::ScreenCover::Topmost(list, kScreen)) << step.name;
    }
    // The revision stays at 13 from the last patch, so an unchanged number alone must not bring
    // back the old answer, 3. Quad 1 is the next cover down.
    list.quads[3].color.a = 0.5f;  // rewritten in place under the same revision
    EXPECT_EQ(cover.Find(list, kScreen), std::optional<std::size_t>(1));
    // Quad 1 ends at x = 541, short of the new width of 1080, so an answer kept for the old screen
    // size would be wrong.
    EXPECT_FALSE(cover.Find(list, {kScreen.x * 2, kScreen.y}).has_value());  // a larger screen
}

TEST(ScreenCover, ATexturesOpacityIsWorkedOutAgainWhenItsPixelsChange) {
    auto texture = Pixels(255, 255);
    // Asked before the pixels change, so that an answer remembered from here would show up as a
    // wrong one below.
    EXPECT_TRUE(texture->KnownOpaque());
    std::vector<std::uint8_t> holed(3 * 3 * 4, 255);
    holed[3] = 10;
    texture->SetPixels(holed);
    EXPECT_FALSE(texture->KnownOpaque());
}


// Runs one frame with skipping on or off and returns a copy of its stats, which the next frame
// cannot overwrite. The switch stays as set afterwards.
engine::RenderStats FrameStats(testsupport::UiWorld& world, bool skipsCovered) {
    auto& render = *world.engine.System<engine::RenderSystem>();
    render.SetSkipsCovered(skipsCovered);
    world.engine.RunFrame();
    return render.Stats();
}

// Draws the same scene twice, with skipping and without, and compares the counts. A UI quad is two
// triangles, so triangles beyond 2 * uiQuads are 3D ones. The full frame must have some, or
// finding none in the skipping frame would prove nothing.
TEST(ScreenCover, ACoveredFrameDrawsNo3dAndOnlyTheQuadsFromTheCoverUpWhileAnyOtherDrawsAsBefore) {
    for (const covertest::CoverCase& c : covertest::Cases()) {
        testsupport::UiWorld world;
        world.engine.System<engine::RenderSystem>()->SetPrepareHeadlessFrames(true);
        covertest::AddCover(world.engine, covertest::BuildScene(world.engine), c);
        world.engine.RunFrame();
        engine::RenderStats skipping = FrameStats(world, true);
        engine::RenderStats full = FrameStats(world, false);
        EXPECT_GT(full.triangles, 2 * full.uiQuads) << c.name << ": the stage is drawn in full";
        EXPECT_FALSE(full.screenCovered) << c.name;
        EXPECT_EQ(skipping.screenCovered, c.covers) << c.name;
        if (c.covers) {
            EXPECT_EQ(skipping.triangles, 2 * skipping.uiQuads) << c.name << ": nothing but UI quads";
            EXPECT_LT(skipping.uiQuads, full.uiQuads) << c.name << ": the HUD under the cover is left out";
            EXPECT_LT(skipping.drawCalls, full.drawCalls) << c.name;
        } else {
            EXPECT_EQ(skipping.triangles, full.triangles) << c.name;
            EXPECT_EQ(skipping.uiQuads, full.uiQuads) << c.name;
            EXPECT_EQ(skipping.drawCalls, full.drawCalls) << c.name;
        }
    }
}

}  // namespace

// Keeps the first quad of each UI list it is handed.
class FirstQuadBackend : public engine::HeadlessRenderBackend {
public:
    // Notes the colour before passing the list on. The -1 for an empty list matches no colour a
    // test sets.
    void DrawUi(const engine::UiDrawList& list, glm::ivec2 screen) override {
        firstColor = list.quads.empty() ? glm::vec4(-1.0f) : list.quads.front().color;
        engine::HeadlessRenderBackend::DrawUi(list, screen);
    }
    glm::vec4 firstColor{-1.0f};
};

// The colours go from opaque to another opaque, to half see-through and back to opaque. Each is
// checked on the frame of the change and on a steady one after it, where a reused result could be
// stale.
TEST(ScreenCover, ACoverWhoseColourChangesIsDrawnInItsNewColourAndStopsCoveringWhenSeeThrough) {
    testsupport::UiWorld world;
    auto& render = *world.engine.System<engine::RenderSystem>();
    auto owned = std::make_unique<FirstQuadBackend>();
    // Taken before the pointer is moved away, since the render system owns the backend from then
    // on.
    FirstQuadBackend& backend = *owned;
    render.SetBackend(std::move(owned));
    engine::SceneObject* cover = covertest::AddCover(world.engine, covertest::BuildScene(world.engine), covertest::Cases()[0]);
    auto* image = cover->GetComponent<engine::Image>();
    const glm::vec4 colours[] = {{0.1f, 0.1f, 0.1f, 1.0f}, {0.9f, 0.2f, 0.2f, 1.0f}, {0.9f, 0.2f, 0.2f, 0.5f},
                                 {0.0f, 0.0f, 0.0f, 1.0f}};
    for (const glm::vec4& colour : colours) {
        image->SetColor(colour);
        world.engine.RunFrame();
        const bool opaque = colour.a == 1.0f;
        EXPECT_EQ(render.Stats().screenCovered, opaque) << "alpha " << colour.a;
        // Only under a cover is the first quad handed over the cover itself; otherwise the quads
        // beneath it come first.
        if (opaque) {
            EXPECT_EQ(backend.firstColor, colour) << "the cover is drawn first, in its colour of this frame";
        }
        world.engine.RunFrame();
        EXPECT_EQ(render.Stats().screenCovered, opaque) << "a steady frame, alpha " << colour.a;
        if (opaque) {
            EXPECT_EQ(backend.firstColor, colour);
        }
    }
}
