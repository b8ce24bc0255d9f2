#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/SingletonComponent.h"

#include <string>

namespace game {

// The loading screen: a canvas with a horizontal bar whose horizontal scale is its filled
// fraction. Half of the bar fills with the time since StartLoading (full after 10 s), the
// other half follows the highest load progress reported.
class LoadingManager : public SingletonComponent<LoadingManager> {
public:
    static constexpr float TIME_MAX = 10.0f;
    static constexpr float TIME_RATE = 0.5f;
    static constexpr glm::vec4 kErrorTextColor{1.0f, 0.55f, 0.45f, 1.0f};

    static void Describe(engine::ComponentDescriptor<LoadingManager>& d) {
        d.Field("_canvas", &LoadingManager::_canvas)
            .Field("_progressRect", &LoadingManager::_progressRect)
            .Field("_messageLabel", &LoadingManager::_messageLabel);
    }

    // Starts the clock from 0 with no progress; the next frame redraws the bar.
    void StartLoading();
    // Stops the clock and draws the bar full at once.
    void EndLoading();
    // Raises the reported progress (0 to 1); a value not above the stored one is ignored.
    void UpdateProgress(float progress);
    // Shows or hides the loading screen's canvas object.
    void SetActive(bool isActive);
    // Turns the loading screen into an error screen that stays: shows it, stops the bar where
    // it is and puts the message in the caption (without a caption only the screen is shown).
    void ShowError(const std::string& message);
    // Redraws the bar from the time and progress shares.
    void RefleshGauge();

    void OnBeforeFirstFrame() override;
    void OnFrame() override;

    bool IsStart() const { return m_isStart; }
    float Time() const { return m_time; }
    float Progress() const { return m_progress; }

private:
    engine::Handle<engine::Canvas> _canvas;
    engine::Handle<engine::LayoutRect> _progressRect;
    engine::Handle<engine::TextLabel> _messageLabel;  // the caption under the title; may be empty
    bool m_isStart = false;
    float m_time = 0.0f;
    float m_progress = 0.0f;
};

}  // namespace game
