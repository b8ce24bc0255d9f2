#pragma once

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/tasks/FrameTask.h"
#include "engine/ui/TextLabel.h"

namespace game {

// The title's start view: the stage label, the start and skin buttons and the two web links.
class StartViewController : public engine::Component {
public:
    static constexpr const char* kStageNoFormat = "STAGE {0}";
    // The web site's base address: "web": {"baseAddress": "https://..."} in ProjectSettings.json.
    static constexpr const char* kWebSection = "web";
    static constexpr const char* kBaseAddressKey = "baseAddress";
    static constexpr const char* kPrivacyPolicyPath = "/hc/privacy/";
    static constexpr const char* kTermsOfServicePath = "/hc/toc/";
    static constexpr const char* kNoBaseAddress = "web.baseAddress is not set in the project settings";

    static void Describe(engine::ComponentDescriptor<StartViewController>& d);

    void Initialize();
    void OnClickStartButton();
    void OnClickSkinButton();
    void OnClickPrivacyPolicyButton();
    void OnClickTermsOfServiceButton();

    // Fades out and starts the in-game scene's load on the transition manager.
    engine::FrameTask TransitionInGameRoutine();

    // The base address followed by path; empty (logged) when the settings have no base address.
    static std::string WebPageAddress(const std::string& path);

private:
    void OpenWebPage(const std::string& path);

    engine::Handle<engine::TextLabel> _stageNoText;
};

}  // namespace game
