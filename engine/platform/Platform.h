#pragma once

#include "engine/platform/NetworkReachability.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Engine;

// What the engine needs from the machine it runs on: events, the screen and the clock.
class Platform {
public:
    virtual ~Platform() = default;
    virtual bool IsHeadless() const = 0;
    // Feeds this frame's window and input events to the engine (input queue, quit, pause).
    virtual void PollEvents(Engine& engine) = 0;
    // Real (or simulated) seconds since the previous frame; may wait to honour the target frame rate.
    virtual float WaitForNextFrame(int targetFrameRate) = 0;
    // CPU seconds this thread spent inside the last WaitForNextFrame (the limiter's own cost).
    virtual double LastWaitCpuSeconds() const { return 0.0; }
    virtual glm::ivec2 ScreenSizePixels() const = 0;
    // Opens the window frames are shown in, where there is one to open; true when it opened now.
    virtual bool OpenWindow() { return false; }
    // Whether frames reach a screen: false while a window is still to open.
    virtual bool HasScreen() const { return true; }
    // Shows the frame just drawn.
    virtual void Present() {}
    // Milliseconds of the local wall clock (seeds and time stamps); headless runs count game frames instead.
    virtual std::int64_t LocalTimeMilliseconds() const;
    // Opens an address (already checked to be http or https) in the system browser through
    // SDL, no shell involved; false with the reason in error when it cannot.
    virtual bool OpenUrl(const std::string& url, std::string& error);
    // What the machine's network interfaces say.
    virtual NetworkReachability ProbeNetwork() const { return ProbeNetworkInterfaces(); }
};

// No window, no device, no browser: a deterministic clock that advances a fixed frame time.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(glm::ivec2 screenSizePixels = {540, 960}, float frameSeconds = 1.0f / 60.0f)
        : m_screenSize(screenSizePixels), m_frameSeconds(frameSeconds) {}
    bool IsHeadless() const override { return true; }
    void PollEvents(Engine&) override {}
    float WaitForNextFrame(int) override {
        m_elapsedMilliseconds += static_cast<std::int64_t>(m_frameSeconds * 1000.0f);
        return m_frameSeconds;
    }
    glm::ivec2 ScreenSizePixels() const override { return m_screenSize; }
    // Deterministic: the simulated time since start.
    std::int64_t LocalTimeMilliseconds() const override { return m_elapsedMilliseconds; }

    void SetScreenSize(glm::ivec2 sizePixels) { m_screenSize = sizePixels; }
    void SetFrameSeconds(float seconds) { m_frameSeconds = seconds; }

    // No browser in a headless run: the addresses are recorded instead.
    bool OpenUrl(const std::string& url, std::string&) override {
        m_openedUrls.push_back(url);
        return true;
    }
    const std::vector<std::string>& OpenedUrls() const { return m_openedUrls; }
    // Deterministic: a local network unless a test says otherwise.
    NetworkReachability ProbeNetwork() const override { return m_network; }
    void SetNetwork(NetworkReachability network) { m_network = network; }

private:
    glm::ivec2 m_screenSize;
    float m_frameSeconds;
    std::int64_t m_elapsedMilliseconds = 0;
    std::vector<std::string> m_openedUrls;
    NetworkReachability m_network = NetworkReachability::LocalNetwork;
};

}  // namespace engine
