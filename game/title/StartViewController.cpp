/*
 * Fills the start view's stage label from save data and handles its four buttons. The start button
 * runs a routine that fades to black and then passes the in-game load to the transition manager,
 * while the skin button asks the title manager to change views. The two link buttons share one
 * path: the base address is read from the project settings, joined to a fixed page path and
 * opened, or nothing is opened when there is no base address.
 */
#include "game/title/StartViewController.h"

#include <fmt/format.h>

#include "engine/engine/Engine.h"
#include "game/data/StandardSaveData.h"
#include "game/scenes/FadeManager.h"
#include "game/scenes/SceneBuildIndex.h"
#include "game/scenes/SceneTransitionManager.h"
#include "game/title/TitleManager.h"

namespace game {

namespace {
constexpr float kFadeSeconds = 1.0f;
}  // namespace

void StartViewController::Describe(engine::ComponentDescriptor<StartViewController>& d) {
    d.Field("_stageNoText", &StartViewController::_stageNoText)
        .Operation("OnClickStartButton", &StartViewController::OnClickStartButton)
        .Operation("OnClickSkinButton", &StartViewController::OnClickSkinButton)
        .Operation("OnClickPrivacyPolicyButton", &StartViewController::OnClickPrivacyPolicyButton)
        .Operation("OnClickTermsOfServiceButton", &StartViewController::OnClickTermsOfServiceButton);
}

void StartViewController::Initialize() {
    if (engine::TextLabel* label = _stageNoText.Get()) {
        label->SetText(fmt::format(kStageNoFormat, StandardSaveData::LoadStageId()));
    }
}

void StartViewController::OnClickStartButton() { StartTask(TransitionInGameRoutine()); }

engine::FrameTask StartViewController::TransitionInGameRoutine() {
    // Awaiting the fade holds the load back until the screen is covered. Without a fade manager
    // the load starts directly.
    if (FadeManager* fade = FadeManager::Instance()) co_await fade->PlayFadeAnimationTask(false, FadeManager::kBlack, kFadeSeconds);
    if (SceneTransitionManager* transition = SceneTransitionManager::Instance()) {
        // The load is started on the transition manager and not awaited, so this routine ends
        // while the load goes on as that manager's task.
        transition->StartTask(transition->LoadRoutine(SceneBuildIndex::InGameScene, nullptr));
    }
}

void StartViewController::OnClickSkinButton() {
    if (TitleManager* title = TitleManager::Instance()) title->ChangeView(TitleViewType::Skin);
}

void StartViewController::OnClickPrivacyPolicyButton() { OpenWebPage(kPrivacyPolicyPath); }
void StartViewController::OnClickTermsOfServiceButton() { OpenWebPage(kTermsOfServicePath); }

std::string StartViewController::WebPageAddress(const std::string& path) {
    const nlohmann::json& web = engine::Engine::Current().Settings().Section(kWebSection);
    auto base = web.find(kBaseAddressKey);
    // A missing key, a value of another type and an empty string all count as not set. The type
    // test has to come before get, which throws for a value that is not a string.
    if (base == web.end() || !base->is_string() || base->get<std::string>().empty()) {
        engine::Log::Error(kNoBaseAddress);
        return {};
    }
    std::string address = base->get<std::string>();
    // "https://site/" and "https://site" both lead to one slash before the path.
    while (!address.empty() && address.back() == '/') address.pop_back();
    // The page paths bring their own leading slash, which is why the base must have lost its
    // trailing ones by now.
    return address + path;
}

void StartViewController::OpenWebPage(const std::string& path) {
    std::string address = WebPageAddress(path);
    if (!address.empty()) engine::Engine::Current().App().OpenUrl(address);
}

}  // namespace game
