#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine {

class Engine;
class SceneObject;
class TextLabel;

// What the stand-in ad agent draws over the game, on a kept-alive canvas above every other:
// a test banner along the bottom edge, and a full-screen test ad with a title, a countdown and
// a close button, dimmed and not clickable until the countdown has run out. Objects are found
// by these names.
class AdOverlay {
public:
    static constexpr const char* kRootName = "AdAgentOverlay";
    static constexpr const char* kBannerName = "TestAdBanner";
    static constexpr const char* kScreenName = "TestAdScreen";
    static constexpr const char* kTitleName = "TestAdTitle";
    static constexpr const char* kCountdownName = "TestAdCountdown";
    static constexpr const char* kCloseButtonName = "TestAdCloseButton";
    static constexpr int kSortOrder = 5000;  // above the fade (1000) and the HUD

    // Runs when the player taps the close button.
    CallbackList onCloseTapped;

    // The banner, bannerHeight canvas units tall, along the bottom; built hidden on first use.
    void ShowBanner(Engine& engine, float bannerHeight, bool shown);
    // The full-screen ad with its title; the close button stays dimmed until EnableCloseButton.
    void OpenScreen(Engine& engine, const std::string& title);
    void SetCountdown(const std::string& text);
    void EnableCloseButton();
    // The full-screen ad is up and its close button takes taps.
    bool IsCloseButtonReady() const;
    void CloseScreen();

    SceneObject* Root() const { return m_root.Get(); }
    SceneObject* Banner() const { return m_banner.Get(); }
    SceneObject* Screen() const { return m_screen.Get(); }
    SceneObject* CloseButton() const { return m_closeButton.Get(); }

private:
    SceneObject& EnsureRoot(Engine& engine);
    void BuildBanner(Engine& engine, SceneObject& root, float bannerHeight);
    void BuildScreen(Engine& engine, SceneObject& root);
    void SetCloseReady(bool ready);

    Handle<SceneObject> m_root;
    Handle<SceneObject> m_banner;
    Handle<SceneObject> m_screen;
    Handle<TextLabel> m_title;
    Handle<TextLabel> m_countdown;
    Handle<SceneObject> m_closeButton;
};

}  // namespace engine
