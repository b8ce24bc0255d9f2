/*
 * Acts as a social SDK whose Init completes after a set number of frames: Init queues a callback,
 * and OnPlatformCallbacks counts down and runs the queue.
 */
#include "engine/platform/social/SocialKit.h"

#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

namespace engine {

SocialKit::SocialKit(Engine& engine) {
    const auto& section = engine.Settings().Section(kSettingsSection);
    if (!section.contains("initFrames")) return;
    const auto& frames = section["initFrames"];
    if (!frames.is_number_integer() || frames.get<int>() < 1) {
        throw ContentError(engine.Settings().File() + ": key 'socialKit.initFrames': expected a count of 1 or more");
    }
    m_initFrames = frames.get<int>();
}

SocialKit& SocialKit::Shared() {
    SocialKit* kit = Engine::Current().System<SocialKit>();
    Log::Assert(kit != nullptr, "the engine has no social kit");
    return *kit;
}

void SocialKit::Init(std::function<void()> onInitComplete) {
    Record("Init");
    // The first waiting Init starts the countdown; later ones join it and finish with it.
    if (m_pendingCallbacks.empty()) m_framesLeft = m_initFrames;
    m_pendingCallbacks.push_back(std::move(onInitComplete));
}

void SocialKit::ActivateApp() {
    Record("ActivateApp");
    ++m_activations;
}

void SocialKit::OnPlatformCallbacks(Engine&) {
    // With initFrames 1 the first call after Init takes the count from 1 to 0 and completes.
    if (m_pendingCallbacks.empty() || --m_framesLeft > 0) return;
    Record("InitComplete");
    m_initialized = true;
    // Moved out before the loop, so a callback that calls Init starts a new countdown and does not
    // change the list being walked.
    auto callbacks = std::move(m_pendingCallbacks);
    m_pendingCallbacks.clear();
    for (auto& callback : callbacks) {
        if (callback) callback();
    }
}

}  // namespace engine
