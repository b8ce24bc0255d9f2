/*
 * Draws the test ads as ordinary UI objects under one root canvas, built on first use and then
 * shown or hidden instead of destroyed. The banner and the full screen are separate children of
 * that root, so closing the screen leaves the banner as it was. OpenScreen resets the reused
 * screen and locks its close button; the owner then sets the countdown text, calls
 * EnableCloseButton, and hears of a tap through onCloseTapped. The objects are held through
 * handles, which are checked before use or filled first.
 */
#include "engine/platform/ads/AdOverlay.h"

#include "engine/engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {

constexpr glm::vec4 kBannerColor{0.10f, 0.45f, 0.55f, 1.0f};
constexpr glm::vec4 kScreenColor{0.08f, 0.10f, 0.22f, 1.0f};
constexpr glm::vec4 kCloseColor{0.85f, 0.85f, 0.85f, 1.0f};
constexpr glm::vec4 kCloseWaitingColor{0.30f, 0.32f, 0.40f, 1.0f};
constexpr glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec2 kCloseSize{88.0f, 88.0f};
constexpr float kCloseMargin = 24.0f;

LayoutRect& AddRect(SceneObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                    glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    auto* rect = object.AddComponent<LayoutRect>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(anchoredPosition);
    rect->SetSizeDelta(sizeDelta);
    return *rect;
}

// A label filling its parent.
TextLabel& AddFilledLabel(Engine& engine, SceneObject& parent, const std::string& name, const std::string& text,
                          float fontSize) {
    SceneObject* object = engine.CreateObject(name, &parent);
    AddRect(*object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* label = object->AddComponent<TextLabel>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(TextLabel::Alignment::MiddleCenter);
    label->SetColor(kTextColor);
    label->SetBold(true);
    return *label;
}

}  // namespace

// Builds a new root only when the handle yields none, so callers may call this each time.
SceneObject& AdOverlay::EnsureRoot(Engine& engine) {
    if (SceneObject* root = m_root.Get()) return *root;
    SceneObject* root = engine.CreateObject(kRootName);
    root->AddComponent<Canvas>()->SetSortOrder(kSortOrder);
    engine.Scenes().KeepAlive(*root);
    m_root = Handle<SceneObject>(root);
    return *root;
}

void AdOverlay::ShowBanner(Engine& engine, float bannerHeight, bool shown) {
    SceneObject& root = EnsureRoot(engine);
    if (!m_banner) BuildBanner(engine, root, bannerHeight);
    m_banner->SetActive(shown);
}

// Both vertical anchors sit at the bottom edge, so the size's y is the full height while the width
// follows the parent. A height of 50 gives a strip from 0 to 50 with text of size 25.
void AdOverlay::BuildBanner(Engine& engine, SceneObject& root, float bannerHeight) {
    SceneObject* banner = engine.CreateObject(kBannerName, &root);
    AddRect(*banner, {0, 0}, {1, 0}, {0.5f, 0.0f}, {0, 0}, {0, bannerHeight});
    banner->AddComponent<Image>()->SetColor(kBannerColor);
    AddFilledLabel(engine, *banner, "TestAdBannerText", "Test banner", bannerHeight * 0.5f);
    banner->SetActive(false);
    m_banner = Handle<SceneObject>(banner);
}

// Leaves the screen active; OpenScreen, its caller, fills in the texts and the button state
// afterwards.
void AdOverlay::BuildScreen(Engine& engine, SceneObject& root) {
    SceneObject* screen = engine.CreateObject(kScreenName, &root);
    AddRect(*screen, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    screen->AddComponent<Image>()->SetColor(kScreenColor);  // takes every touch meant for the game

    SceneObject* titleBox = engine.CreateObject("TestAdTitleBox", screen);
    // The -40 leaves 20 units free on either side. This box spans -20 to 180 around the middle and
    // the countdown's -130 to -30, so the two texts do not overlap.
    AddRect(*titleBox, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 80}, {-40, 200});
    m_title = Handle<TextLabel>(&AddFilledLabel(engine, *titleBox, kTitleName, "", 44.0f));

    SceneObject* countdownBox = engine.CreateObject("TestAdCountdownBox", screen);
    AddRect(*countdownBox, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -80}, {-40, 100});
    m_countdown = Handle<TextLabel>(&AddFilledLabel(engine, *countdownBox, kCountdownName, "", 40.0f));

    SceneObject* close = engine.CreateObject(kCloseButtonName, screen);
    // Anchor and pivot are both the top right corner, so the button covers 24 to 112 units in from
    // the top and right edges.
    AddRect(*close, {1, 1}, {1, 1}, {1, 1}, {-kCloseMargin, -kCloseMargin}, kCloseSize);
    close->AddComponent<Image>()->SetColor(kCloseColor);
    // The click handler captures this, so the overlay must not move or go away while the button
    // can still be clicked.
    close->AddComponent<Button>()->OnClick().Add([this] { onCloseTapped.Invoke(); });
    AddFilledLabel(engine, *close, "TestAdCloseText", "X", 48.0f).SetColor(kScreenColor);
    m_closeButton = Handle<SceneObject>(close);
    m_screen = Handle<SceneObject>(screen);
}

// The screen keeps its state from the previous ad, so the old countdown and an unlocked close
// button are reset before it becomes visible. Building comes first because it fills the handles
// that the resets use.
void AdOverlay::OpenScreen(Engine& engine, const std::string& title) {
    SceneObject& root = EnsureRoot(engine);
    if (!m_screen) BuildScreen(engine, root);
    if (TextLabel* label = m_title.Get()) label->SetText(title);
    SetCountdown("");
    SetCloseReady(false);
    m_screen->SetActive(true);
}

// Does nothing until the screen has been built.
void AdOverlay::SetCountdown(const std::string& text) {
    if (TextLabel* label = m_countdown.Get()) label->SetText(text);
}

// Interactability and colour change together, so the button's look matches whether it takes taps.
// Both components are used unchecked and must stay on the object that BuildScreen makes.
void AdOverlay::SetCloseReady(bool ready) {
    SceneObject* close = m_closeButton.Get();
    if (close == nullptr) return;
    close->GetComponent<Button>()->SetInteractable(ready);
    close->GetComponent<Image>()->SetColor(ready ? kCloseColor : kCloseWaitingColor);
}

void AdOverlay::EnableCloseButton() { SetCloseReady(true); }

// CloseScreen leaves the button interactable, so the visibility check is what makes this false
// between ads.
bool AdOverlay::IsCloseButtonReady() const {
    SceneObject* close = m_closeButton.Get();
    return close != nullptr && close->ActiveInHierarchy() && close->GetComponent<Button>()->Interactable();
}

// Hides the screen but keeps it for the next OpenScreen; harmless when none was built.
void AdOverlay::CloseScreen() {
    if (SceneObject* screen = m_screen.Get()) screen->SetActive(false);
}

}  // namespace engine
