#pragma once

#include "engine/platform/EnvironmentDefault.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlEventRouter.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct SdlPlatformOptions {
    std::string title = "Roadwheel";
    int widthPoints = 540;  // window size in screen points (the drawable may be larger on high DPI)
    int heightPoints = 960;
    // Asks for OpenGL ES 3.0 first, as a phone has it, instead of desktop OpenGL 3.3 core.
    bool embeddedGlFirst = false;
};

// A resizable, high-DPI aware SDL window with an OpenGL 3.3 core context (or OpenGL ES 3.0
// where desktop GL is not offered), loaded through libepoxy. It turns the mouse and the first
// touch into the engine's single pointer (screen pixels, origin bottom left), Escape into the
// back key, focus loss and minimising into pause, and closing the window into a quit.
//
// SDL's events and video start with the platform; the window and its context open only on
// OpenWindow(). Loading the GL driver is the slowest part of a start, so a game can start its
// first scene (and that scene's first waits) before it, and open the window while they run.
class SdlPlatform : public Platform {
public:
    // Throws std::runtime_error with SDL's reason when SDL's video cannot start.
    explicit SdlPlatform(const SdlPlatformOptions& options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool IsHeadless() const override { return false; }
    // Throws std::runtime_error with SDL's reason when the window or the context cannot be made.
    bool OpenWindow() override;
    bool HasScreen() const override { return m_window != nullptr; }
    void PollEvents(Engine& engine) override;
    // Sleeps to the frame's deadline on a fixed schedule of 1/targetFrameRate seconds.
    float WaitForNextFrame(int targetFrameRate) override;
    double LastWaitCpuSeconds() const override { return m_lastWaitCpuSeconds; }
    // The drawable size in pixels; the viewport follows it. Before the window opens, the size
    // asked for.
    glm::ivec2 ScreenSizePixels() const override;
    void Present() override;

    // Logged once the window is up, so a run shows which kind of GL it draws with.
    static constexpr const char* kContextFormat = "drawing with {0}";
    // libX11's setting of the compose table its input method reads.
    static constexpr const char* kComposeTableVariable = "XCOMPOSEFILE";
    // "OpenGL 3.3 core" or "OpenGL ES 3.0", with the driver's renderer and SDL's video driver
    // (empty until the window opens).
    const std::string& ContextDescription() const { return m_contextDescription; }

private:
    class Subsystem {
    public:
        Subsystem(Uint32 flags, const char* failure);
        ~Subsystem();
        Subsystem(const Subsystem&) = delete;
        Subsystem& operator=(const Subsystem&) = delete;

    private:
        Uint32 m_flags;
    };
    struct EventHints {
        EventHints();
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct ContextDeleter {
        void operator()(void* context) const { SDL_GL_DeleteContext(context); }
    };

    void CreateContext(SDL_Window& window, bool embeddedGlFirst);

    // Before SDL's video starts, which starts its events too.
    EventHints m_eventHints;
    // SDL's X11 input method reads the locale's compose table (thousands of lines, a character
    // at a time) for text input, which this game never takes: an empty table while video starts,
    // unless the player named one. Restored before anything else runs, so a program the game
    // starts (a browser) sees the player's own environment.
    EnvironmentDefault m_emptyComposeTable{kComposeTableVariable, "/dev/null"};
    Subsystem m_video{SDL_INIT_VIDEO, "cannot start SDL video"};
    SdlPlatformOptions m_options;
    std::unique_ptr<SDL_Window, WindowDeleter> m_window;
    std::unique_ptr<void, ContextDeleter> m_context;
    std::string m_contextDescription;
    SdlEventRouter m_events;
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_lastFrameStart;
    Clock::time_point m_deadline;
    double m_lastWaitCpuSeconds = 0.0;
};

}  // namespace engine
