// The GL backend's shader warm-up and textures that let their pixels go, in a real window: run
// under a virtual X server (this test program starts itself again under xvfb-run when it has
// no display).
#include "engine/engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Sky.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "support/UiTestSupport.h"
#include "support/WindowRun.h"
#include "support/WindowedEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {


using testing_support::RunsHere;
using testing_support::WindowedEngine;

engine::SceneObject* AddRect(engine::Engine& e, engine::SceneObject* parent, glm::vec2 size, glm::vec2 position) {
    return testsupport::MakeRect(e, parent, "Rect", size, position);
}

// Clears the red byte of every second pixel, counted through the whole image, so cyan and white
// alternate. An even width such as 4 gives columns; an odd one such as 5 shifts each row by one
// and gives a checkerboard.
std::shared_ptr<engine::Texture> Checker(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
    for (std::size_t i = 0; i < rgba.size(); i += 8) rgba[i] = 0;
    return std::make_shared<engine::Texture>(width, height, std::move(rgba));
}

// The pixels of the last frame within a rectangle (screen pixels from the bottom left) whose
// colour is near the given one.
int CountNear(const engine::RenderSystem& render, glm::ivec2 screen, glm::ivec4 rect, glm::ivec3 colour) {
    const std::vector<std::uint8_t>& pixels = render.LastFramePixels();  // rows top down
    int count = 0;
    for (int y = rect.y; y < rect.y + rect.w; ++y) {
        for (int x = rect.x; x < rect.x + rect.z; ++x) {
            // Turns y over, as the rows are stored from the top: on a screen 400 high, y 0 is row
            // 399, the last one.
            std::size_t at = (static_cast<std::size_t>(screen.y - 1 - y) * screen.x + x) * 4;
            if (std::abs(pixels[at] - colour.r) < 40 && std::abs(pixels[at + 1] - colour.g) < 40 &&
                std::abs(pixels[at + 2] - colour.b) < 40) {
                ++count;
            }
        }
    }
    return count;
}

// Pixels of the last frame within the rectangle that are clearly red (however lit).
int CountRed(const engine::RenderSystem& render, glm::ivec2 screen, glm::ivec4 rect) {
    const std::vector<std::uint8_t>& pixels = render.LastFramePixels();
    int count = 0;
    for (int y = rect.y; y < rect.y + rect.w; ++y) {
        for (int x = rect.x; x < rect.x + rect.z; ++x) {
            std::size_t at = (static_cast<std::size_t>(screen.y - 1 - y) * screen.x + x) * 4;
            // Red must exceed 40 and be more than three times the stronger of the other two: (120,
            // 30, 10) counts, as 120 > 90, but (120, 50, 10) does not. A ratio still holds when
            // shading dims all channels alike.
            if (pixels[at] > 40 && pixels[at] > 3 * std::max(pixels[at + 1], pixels[at + 2])) ++count;
        }
    }
    return count;
}

TEST(GlWarmUpWindow, AfterTheWarmUpAFrameWithEveryKindOfDrawBuildsNoShader) {
    if (!testing_support::CanRunWindowed()) GTEST_SKIP() << "no xvfb-run; no window test";
    if (!RunsHere("GlWarmUpWindow.AfterTheWarmUp*")) return;
    auto e = WindowedEngine();
    auto* backend = dynamic_cast<engine::GlRenderBackend*>(&e->System<engine::RenderSystem>()->Backend());
    ASSERT_NE(backend, nullptr);
    e->RunFrame();
    EXPECT_FALSE(backend->IsWarmedUp()) << "the first frame shows without waiting for the warm-up";
    const int builtByTheFirstFrame = backend->BuiltProgramCount();
    // The warm-up advances as frames run. The limit of 100 makes one that never ends fail the next
    // assertion instead of hanging the test.
    for (int frame = 0; frame < 100 && !backend->IsWarmedUp(); ++frame) e->RunFrame();
    ASSERT_TRUE(backend->IsWarmedUp());
    const int built = backend->BuiltProgramCount();
    EXPECT_EQ(built, builtByTheFirstFrame) << "every program is linked before the first frame, then the compiler goes";

    // Fog and light, opaque and see-through meshes plain and textured (even and uneven sizes),
    // the sky, particles, and a canvas of text, a sprite and plain quads.
    engine::SceneObject* world = e->CreateObject("World");
    world->AddComponent<engine::SceneLighting>()->SetFogEnabled(true);
    world->AddComponent<engine::DirectionalLight>();
    engine::SceneObject* eye = e->CreateObject("Eye");
    eye->Node().SetPosition({0, 2, -20});
    eye->AddComponent<engine::Camera>();
    e->CreateObject("Sky")->AddComponent<engine::Sky>();
    // The null entry leaves a mesh untextured.
    const std::shared_ptr<engine::Texture> textures[] = {nullptr, Checker(4, 4), Checker(5, 3)};
    // Three textures, two alphas and static or not make twelve boxes, set side by side from x -6
    // to 7.2 in steps of 1.2.
    float x = -6.0f;
    for (const auto& texture : textures) {
        for (float alpha : {1.0f, 0.5f}) {
            for (bool isStatic : {false, true}) {
                engine::SceneObject* box = e->CreateObject("Box");
                box->Node().SetPosition({x, 0, 10});
                x += 1.2f;
                auto* mesh = box->AddComponent<engine::MeshRenderer>();
                mesh->SetTexture(texture);
                // White leaves the texture's colours as they are; the alpha of 0.5 is what makes
                // half of the boxes see-through.
                mesh->SetColor({1, 1, 1, alpha});
                mesh->SetStatic(isStatic);
            }
        }
    }
    auto* particles = e->CreateObject("Sparks")->AddComponent<engine::ParticleEmitter>();
    particles->Node().SetPosition({0, 0, 5});
    particles->SetBurstCount(20);
    particles->Play();
    engine::SceneObject* canvas = e->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    AddRect(*e, canvas, {200, 60}, {0, 300})->AddComponent<engine::Image>();
    AddRect(*e, canvas, {200, 60}, {0, 200})
        ->AddComponent<engine::Image>()
        ->SetSprite(std::make_shared<engine::Sprite>(Checker(6, 6), engine::UiRect{{0, 0}, {6, 6}}));
    AddRect(*e, canvas, {200, 60}, {0, 100})->AddComponent<engine::TextLabel>()->SetText("GO");
    AddRect(*e, canvas, {200, 60}, {0, 0})->AddComponent<engine::TextLabel>()->SetBold(true);
    for (int frame = 0; frame < 3; ++frame) e->RunFrame();
    // Shows that the new objects really reached the backend; without draws, an unchanged program
    // count would prove nothing.
    EXPECT_GT(e->System<engine::RenderSystem>()->Stats().drawCalls, 8);
    EXPECT_EQ(backend->BuiltProgramCount(), built);
}

TEST(GlWarmUpWindow, LabelsDrawAfterTheAtlasLetItsPixelsGo) {
    if (!testing_support::CanRunWindowed()) GTEST_SKIP() << "no xvfb-run; no window test";
    if (!RunsHere("GlWarmUpWindow.LabelsDraw*")) return;
    auto e = WindowedEngine();
    auto& render = *e->System<engine::RenderSystem>();
    render.KeepFrames(true);
    engine::SceneObject* canvas = e->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* label = AddRect(*e, canvas, {400, 200}, {0, 0})->AddComponent<engine::TextLabel>();
    label->SetText("MMMM");
    // Big, wide letters fill thousands of pixels, so the counts below can ask for more than 2000
    // of the label's 400 * 200 = 80000.
    label->SetFontSize(120);
    label->SetColor({1, 1, 1, 1});
    e->RunFrame();
    // The atlas is looked at only after a frame with text, when the glyphs have been put into it
    // and uploaded.
    const engine::Texture& atlas = *e->System<engine::UiSystem>()->GetFont(false)->Atlas();
    EXPECT_TRUE(atlas.Pixels().empty()) << "uploaded, the atlas keeps no pixels";
    e->RunFrame();  // a frame drawn from the uploaded copy alone
    const glm::ivec2 screen = e->ScreenSizePixels();
    // The label is centred, so its rectangle starts half its width left of the screen's middle and
    // half its height below it.
    const glm::ivec4 middle{screen.x / 2 - 200, screen.y / 2 - 100, 400, 200};
    EXPECT_GT(CountNear(render, screen, middle, {255, 255, 255}), 2000) << "the glyphs are drawn white";
    // Dark pixels must remain as well: solid white quads in place of glyphs would pass the first
    // count alone.
    EXPECT_GT(CountNear(render, screen, middle, {0, 0, 0}), 2000) << "and only the glyphs";
}

TEST(GlWarmUpWindow, ATextureThatLetItsPixelsGoIsMadeAgainForANewWindow) {
    if (!testing_support::CanRunWindowed()) GTEST_SKIP() << "no xvfb-run; no window test";
    if (!RunsHere("GlWarmUpWindow.ATextureThatLet*")) return;
    int made = 0;
    std::vector<std::uint8_t> red(8 * 8 * 4, 0);
    // Setting the first and fourth byte of each pixel makes it opaque red.
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    // Passed without a move, as the source below still has to hand out the same bytes.
    auto texture = std::make_shared<engine::Texture>(8, 8, red);
    // Called when the pixels are needed again after they were let go. It refers to made and red by
    // reference; both are declared before the texture and so outlive it.
    texture->SetPixelSource([&] {
        ++made;
        return red;
    });
    // The texture outlives the engine of each pass. The first window uploads the pixels it was
    // made with; the second finds none left and has to ask the source.
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window);
        auto e = WindowedEngine();
        auto& render = *e->System<engine::RenderSystem>();
        render.KeepFrames(true);
        e->CreateObject("Eye")->AddComponent<engine::Camera>();
        engine::SceneObject* box = e->CreateObject("Box");
        box->Node().SetPosition({0, 0, 3});
        box->Node().SetLocalScale(glm::vec3(2.0f));
        auto* mesh = box->AddComponent<engine::MeshRenderer>();
        mesh->SetTexture(texture);
        e->RunFrame();
        EXPECT_TRUE(texture->Pixels().empty());
        // The source has been called 0 times after the first window and once after the second.
        EXPECT_EQ(made, window) << "made again only for the new window";
        const glm::ivec2 screen = e->ScreenSizePixels();
        // The square in the middle of the screen holds 40 * 40 = 1600 pixels, and more than 1000
        // of them must show the box's red.
        EXPECT_GT(CountRed(render, screen, {screen.x / 2 - 20, screen.y / 2 - 20, 40, 40}), 1000);
    }
}

}  // namespace
