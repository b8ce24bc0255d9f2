#pragma once

#include "engine/engine/EngineSystem.h"
#include "engine/platform/SdkCallRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The stand-in social SDK: it records what the game tells it and sends nothing anywhere.
// Init completes in the callback phase of the next frame (or after "initFrames" frames of the
// "socialKit" settings); every Init made before then gets its completion callback once.
class SocialKit : public EngineSystem {
public:
    static constexpr const char* kSettingsSection = "socialKit";

    explicit SocialKit(Engine& engine);
    static SocialKit& Shared();

    bool IsInitialized() const { return m_initialized; }
    void Init(std::function<void()> onInitComplete);
    void ActivateApp();

    // Tests and traces: every call in order ("Init", "ActivateApp", "InitComplete").
    const std::vector<std::string>& Calls() const { return m_calls.Calls(); }
    int ActivationCount() const { return m_activations; }

    void OnPlatformCallbacks(Engine& engine) override;

private:
    void Record(std::string call) { m_calls.Record(std::move(call)); }

    int m_initFrames = 1;
    int m_framesLeft = 0;
    bool m_initialized = false;
    int m_activations = 0;
    std::vector<std::function<void()>> m_pendingCallbacks;
    SdkCallRecord m_calls{"SocialKit"};
};

}  // namespace engine
