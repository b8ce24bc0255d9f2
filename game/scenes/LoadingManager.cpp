/*
 * Draws the loading bar from two stored values, elapsed time and reported progress, each worth up
 * to half of it. The frame update advances the time only between StartLoading and EndLoading or
 * ShowError, while UpdateProgress redraws whenever progress rises.
 */
#include "game/scenes/LoadingManager.h"

#include "engine/engine/Engine.h"
#include "game/framework/SceneObjectExtensions.h"

#include <algorithm>

namespace game {

void LoadingManager::StartLoading() {
    m_isStart = true;
    m_time = 0.0f;
    m_progress = 0.0f;
}

void LoadingManager::EndLoading() {
    m_isStart = false;
    // With the full time and progress 1, the bar's scale comes to 0.5 + 0.5 = 1.
    m_time = TIME_MAX;
    m_progress = 1.0f;
    RefleshGauge();
}

void LoadingManager::UpdateProgress(float progress) {
    // Keeps the bar from moving backwards when a later report is lower.
    if (progress <= m_progress) return;
    m_progress = progress;
    RefleshGauge();
}

void LoadingManager::SetActive(bool isActive) {
    if (engine::Canvas* canvas = _canvas.Get()) SceneObjectExtensions::SetActive(*canvas, isActive);
}

void LoadingManager::ShowError(const std::string& message) {
    m_isStart = false;
    SetActive(true);
    if (engine::TextLabel* label = _messageLabel.Get()) {
        label->SetText(message);
        label->SetColor(kErrorTextColor);
    }
}

void LoadingManager::RefleshGauge() {
    // After 5 s the time share is 0.25; with progress 0.5 the bar's scale is 0.25 + 0.25 = 0.5.
    float timeShare = std::min(m_time / TIME_MAX * TIME_RATE, TIME_RATE);
    float progressShare = m_progress * 0.5f;
    if (engine::LayoutRect* bar = _progressRect.Get()) bar->Node().SetLocalScale({timeShare + progressShare, 1.0f, 0.0f});
}

void LoadingManager::OnBeforeFirstFrame() {
    if (engine::LayoutRect* bar = _progressRect.Get()) bar->Node().SetLocalScale({0.0f, 1.0f, 0.0f});
}

void LoadingManager::OnFrame() {
    if (!m_isStart) return;
    m_time += engine::Engine::Current().Clock().DeltaTime();
    RefleshGauge();
}

}  // namespace game
