#include "engine/platform/SdlPlatform.h"

#include "engine/core/CpuClock.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

std::runtime_error SdlFailure(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

struct ContextVersion {
    int profile;
    int major;
    int minor;
    const char* name;
};

constexpr ContextVersion kContextVersions[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
};

void RequestContext(const ContextVersion& version) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, version.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version.minor);
}

}  // namespace

SdlPlatform::Subsystem::Subsystem(Uint32 flags, const char* failure) : m_flags(flags) {
    if (SDL_InitSubSystem(flags) != 0) throw SdlFailure(failure);
}

SdlPlatform::Subsystem::~Subsystem() { SDL_QuitSubSystem(m_flags); }

SdlPlatform::EventHints::EventHints() {
    // Each kind of event counts once: no mouse events made from touches, no touches from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

SdlPlatform::SdlPlatform(const SdlPlatformOptions& options) : m_options(options) {
    // Video has started: the input method has read its table.
    m_emptyComposeTable.Restore();
    // Frames count from here, the window's opening included: its time passes for the game too.
    m_lastFrameStart = Clock::now();
    m_deadline = m_lastFrameStart;
}

bool SdlPlatform::OpenWindow() {
    if (m_window) return false;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    RequestContext(m_options.embeddedGlFirst ? kContextVersions[1] : kContextVersions[0]);
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         m_options.widthPoints, m_options.heightPoints,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) throw SdlFailure("cannot open the window");
    CreateContext(*window, m_options.embeddedGlFirst);
    m_window = std::move(window);
    Log::InfoFormat(kContextFormat, m_contextDescription);
    // The engine's frame limiter sets the pace; a blocking swap would fight it.
    SDL_GL_SetSwapInterval(0);
    return true;
}

SdlPlatform::~SdlPlatform() {
    m_context.reset();
    m_window.reset();
}

void SdlPlatform::CreateContext(SDL_Window& window, bool embeddedGlFirst) {
    std::vector<ContextVersion> versions(std::begin(kContextVersions), std::end(kContextVersions));
    if (embeddedGlFirst) std::swap(versions.front(), versions.back());
    std::string reasons;
    for (const ContextVersion& version : versions) {
        RequestContext(version);
        m_context.reset(SDL_GL_CreateContext(&window));
        if (m_context) {
            m_contextDescription = std::string(version.name) + " (" +
                                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ") on " +
                                   SDL_GetCurrentVideoDriver();
            return;
        }
        reasons += std::string(reasons.empty() ? "" : "; ") + version.name + ": " + SDL_GetError();
    }
    throw std::runtime_error("cannot create an OpenGL context: " + reasons);
}

glm::ivec2 SdlPlatform::ScreenSizePixels() const {
    if (!m_window) return {m_options.widthPoints, m_options.heightPoints};
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window.get(), &width, &height);
    return {width, height};
}

void SdlPlatform::PollEvents(Engine& engine) {
    SdlEventRouter::Geometry geometry;
    geometry.windowPoints = {m_options.widthPoints, m_options.heightPoints};
    if (m_window) SDL_GetWindowSize(m_window.get(), &geometry.windowPoints.x, &geometry.windowPoints.y);
    geometry.drawablePixels = ScreenSizePixels();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) m_events.Route(engine, event, geometry);
}

float SdlPlatform::WaitForNextFrame(int targetFrameRate) {
    const double cpuStart = ThreadCpuSeconds();
    if (targetFrameRate > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
        // Deadlines follow a fixed schedule, so the oversleep of one frame is taken from the next;
        // after a long frame the schedule starts again from now instead of hurrying to catch up.
        m_deadline += period;
        const Clock::time_point now = Clock::now();
        if (m_deadline < now - period) m_deadline = now;
        // One sleep to the deadline: the thread uses no CPU while it waits.
        std::this_thread::sleep_until(m_deadline);
    }
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - m_lastFrameStart).count();
    m_lastFrameStart = now;
    if (targetFrameRate <= 0) m_deadline = now;
    m_lastWaitCpuSeconds = ThreadCpuSeconds() - cpuStart;
    return static_cast<float>(seconds);
}

void SdlPlatform::Present() {
    if (m_window) SDL_GL_SwapWindow(m_window.get());
}

}  // namespace engine
