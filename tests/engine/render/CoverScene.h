/*
 * Builds a scene of 3D objects and three canvases, and lists ways to set up an image that does or
 * does not hide what lies beneath it. BuildScene comes first and returns the canvas that AddCover
 * needs; AddCover puts an opaque full-screen image there and lets one case of the table alter it.
 * The case also carries the expected answer, so a test can loop over the table, adding a cover and
 * destroying it before the next.
 */
#pragma once

// A stage, a HUD and a label above a full-screen image, with the image set up as each case of
// the table says: the same scene for the headless and the windowed tests of screen covers.
#include "engine/engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "support/UiTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace covertest {

// Makes a 4 by 4 sprite of one grey in which a single pixel has an alpha of its own. Passing the
// same value twice gives a uniform sprite.
inline std::shared_ptr<engine::Sprite> SpriteOfAlphas(std::uint8_t alpha, std::uint8_t oneAlpha) {
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = alpha;
    // Pixel 5 is the second of the second row. It starts at byte 4 * 5 = 20, so its alpha is byte
    // 23.
    rgba[4 * 5 + 3] = oneAlpha;
    return std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(4, 4, std::move(rgba)),
                                            engine::UiRect{{0, 0}, {4, 4}});
}

// covers is the expected answer. setUp receives the object as well as the image, because some
// cases change the rect or add a component instead of touching the image.
struct CoverCase {
    const char* name;
    bool covers;
    std::function<void(engine::SceneObject& cover, engine::Image& image)> setUp;
};

inline const std::vector<CoverCase>& Cases() {
    // Built on the first call and shared from then on, so the returned reference does not dangle.
    static const std::vector<CoverCase> cases = {
        {"an opaque plain image over the whole screen", true, [](engine::SceneObject&, engine::Image&) {}},
        {"an image of a sprite whose every pixel is opaque", true,
         [](engine::SceneObject&, engine::Image& image) { image.SetSprite(SpriteOfAlphas(255, 255)); }},
        {"an image of alpha just below 1", false,
         [](engine::SceneObject&, engine::Image& image) { image.SetColor({0.08f, 0.13f, 0.18f, 0.999f}); }},
        {"a sprite with one transparent pixel", false,
         [](engine::SceneObject&, engine::Image& image) { image.SetSprite(SpriteOfAlphas(255, 0)); }},
        {"an image a little narrower than the screen", false,
         [](engine::SceneObject& cover, engine::Image&) {
             // The anchors span the canvas, so the size delta is added to its width, and -2 leaves
             // the image two units short.
             cover.GetComponent<engine::LayoutRect>()->SetSizeDelta({-2.0f, 0.0f});
         }},
        {"a disabled image", false, [](engine::SceneObject&, engine::Image& image) { image.SetEnabled(false); }},
        {"an image under a canvas group of alpha below 1", false,
         [](engine::SceneObject& cover, engine::Image&) { cover.AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f); }},
    };
    return cases;
}

// The stage and the canvases around the cover; returns the canvas the cover goes on.
inline engine::SceneObject* BuildScene(engine::Engine& e) {
    engine::SceneObject* eye = e.CreateObject("Eye");
    eye->Node().SetPosition({0, 2, -20});
    eye->AddComponent<engine::Camera>();
    engine::SceneObject* sky = e.CreateObject("Sky");
    sky->Node().SetLocalScale(glm::vec3(500.0f));
    sky->AddComponent<engine::Sky>();
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* box = e.CreateObject("Box");
        // The boxes stand at x -3, -1, 1 and 3, in front of the camera.
        box->Node().SetPosition({i * 2.0f - 3.0f, 0, 10});
        // Only the first is static, so the frame has both static and moving meshes to leave out
        // when it is covered.
        box->AddComponent<engine::MeshRenderer>()->SetStatic(i == 0);
    }
    engine::SceneObject* hud = e.CreateObject("Hud");
    hud->AddComponent<engine::Canvas>();
    testsupport::MakeRect(e, hud, "Button", {200, 60}, {0, 200})->AddComponent<engine::Image>();
    testsupport::MakeRect(e, hud, "Label", {200, 60}, {0, 100})->AddComponent<engine::TextLabel>()->SetText("HUD");
    engine::SceneObject* covering = e.CreateObject("Covering");
    // Sorted between the HUD, left at the default order, and the loading label's canvas at 950, so
    // a cover hides the one and not the other.
    covering->AddComponent<engine::Canvas>()->SetSortOrder(900);
    engine::SceneObject* top = e.CreateObject("Top");
    top->AddComponent<engine::Canvas>()->SetSortOrder(950);
    testsupport::MakeRect(e, top, "Loading", {300, 60}, {0, -200})->AddComponent<engine::TextLabel>()->SetText("LOADING");
    return covering;
}

// A full-screen image of the loading screen's colour on canvas, set up as the case says.
inline engine::SceneObject* AddCover(engine::Engine& e, engine::SceneObject* canvas, const CoverCase& c) {
    engine::SceneObject* cover = testsupport::MakeRect(e, canvas, "Background", {0, 0});
    // Anchors in opposite corners stretch the rect over its parent. The size {0, 0} then means no
    // difference from the parent, so the image fits the canvas exactly.
    cover->GetComponent<engine::LayoutRect>()->SetAnchors({0, 0}, {1, 1});
    auto* image = cover->AddComponent<engine::Image>();
    image->SetColor({0.08f, 0.13f, 0.18f, 1.0f});
    // Runs last, so a case can override the colour and the rect set above.
    c.setUp(*cover, *image);
    return cover;
}

}  // namespace covertest
