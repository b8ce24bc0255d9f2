#pragma once

#include "engine/core/CallbackList.h"
#include "engine/platform/NetworkReachability.h"

#include <atomic>
#include <optional>
#include <set>
#include <string>

namespace engine {

// Application-wide switches and requests: target frame rate, quit, pause, opening web
// addresses, network reachability. Multi-touch is Input's switch.
class Application {
public:
    int TargetFrameRate() const { return m_forcedFrameRate.value_or(m_targetFrameRate); }
    // Frames per second the windowed frame limiter aims at; 0 or less: as fast as possible.
    void SetTargetFrameRate(int framesPerSecond) { m_targetFrameRate = framesPerSecond; }
    // Overrides whatever rate the game asks for (measurements); std::nullopt returns to the game's.
    void SetForcedFrameRate(std::optional<int> framesPerSecond) { m_forcedFrameRate = framesPerSecond; }

    // Asks for an orderly quit at the end of this frame: quitting hooks run, then everything closes.
    // Safe to call from a signal handler.
    void Quit() { m_quitRequested.store(true, std::memory_order_relaxed); }
    bool IsQuitRequested() const { return m_quitRequested.load(std::memory_order_relaxed); }

    // Switches the executable was started with that the game reads ("title": start on the title
    // screen); set before the first frame.
    void AddLaunchOption(const std::string& name) { m_launchOptions.insert(name); }
    bool HasLaunchOption(const std::string& name) const { return m_launchOptions.count(name) > 0; }

    // Marks the run as failed: the game cannot go on (a stage that cannot be set up). The
    // executable ends such a run non-zero with the first reason given. A run nobody watches
    // (quit on failure, as headless runs are) also asks to quit; a windowed one goes on showing
    // the game's own error screen until the player closes it.
    void Fail(std::string reason);
    // The first reason given to Fail, or nullopt while the run has not failed.
    const std::optional<std::string>& FailureReason() const { return m_failureReason; }
    void SetQuitOnFailure(bool quit) { m_quitOnFailure = quit; }

    bool IsPaused() const { return m_paused; }
    // Whether this launch asked for the developer tools (the debug panel); off unless the
    // executable's launch option turns it on before the first frame.
    bool DeveloperTools() const { return m_developerTools; }
    void SetDeveloperTools(bool on) { m_developerTools = on; }
    bool RunInBackground() const { return m_runInBackground; }
    void SetRunInBackground(bool run) { m_runInBackground = run; }

    // Engine side: the platform reports focus changes; the engine calls the pause hooks.
    void SetPaused(bool paused) { m_paused = paused; }

    static constexpr const char* kUrlRefusedFormat = "cannot open '{0}': {1}";
    // Opens an http or https address in the system browser (a headless run only records it,
    // see HeadlessPlatform). Any other address, one without a host, or one with spaces or
    // control characters is refused with an error in the log; false then, as when the
    // platform fails.
    bool OpenUrl(const std::string& url);
    // The reason OpenUrl would refuse the address, or empty when it is acceptable.
    static std::string CheckWebAddress(const std::string& url);

    // The forced value if one is set, otherwise what the platform reports.
    NetworkReachability Reachability() const;
    // Forces the reachability (tests, the developer menu); std::nullopt returns to the platform's.
    void SetForcedReachability(std::optional<NetworkReachability> forced) { m_forcedReachability = forced; }

private:
    int m_targetFrameRate = 60;
    std::optional<int> m_forcedFrameRate;
    std::atomic<bool> m_quitRequested = false;
    static_assert(std::atomic<bool>::is_always_lock_free, "Quit is called from signal handlers");
    std::set<std::string> m_launchOptions;
    bool m_quitOnFailure = false;
    std::optional<std::string> m_failureReason;
    bool m_paused = false;
    bool m_runInBackground = false;
    bool m_developerTools = false;
    std::optional<NetworkReachability> m_forcedReachability;
};

}  // namespace engine
