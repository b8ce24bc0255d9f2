#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <functional>

namespace game {

// Starts the social SDK when created and reports an app activation at start and at every
// return to the foreground.
class SocialSdkManager : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<SocialSdkManager>&) {}

    void OnCreate() override { SdkInitialize(); }
    void OnApplicationPause(bool pause) override;

    // Initialised: report an activation. Otherwise initialise with the shared completion
    // callback, which reports the activation once the SDK is ready.
    void SdkInitialize();

private:
    // Made on first use and handed to every later initialisation.
    std::function<void()> m_onInitComplete;
};

}  // namespace game
