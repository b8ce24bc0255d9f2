#include "engine/platform/SdlPlatform.h"

#include "engine/engine/Engine.h"

#include <epoxy/gl.h>

#include <stdexcept>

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

SdlPlatform::VideoSubsystem::VideoSubsystem() {
    // Each kind of event counts once: no mouse events made from touches, no touches from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlFailure("cannot start SDL video");
}

SdlPlatform::VideoSubsystem::~VideoSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

SdlPlatform::SdlPlatform(const SdlPlatformOptions& options) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    RequestContext(kContextVersions[0]);
    m_window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.widthPoints, options.heightPoints,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!m_window) throw SdlFailure("cannot open the window");
    CreateContext();
    // The engine's frame limiter sets the pace; a blocking swap would fight it.
    SDL_GL_SetSwapInterval(0);
    m_lastFrameCounter = SDL_GetPerformanceCounter();
}

SdlPlatform::~SdlPlatform() {
    m_context.reset();
    m_window.reset();
}

void SdlPlatform::CreateContext() {
    std::string reasons;
    for (const ContextVersion& version : kContextVersions) {
        RequestContext(version);
        m_context.reset(SDL_GL_CreateContext(m_window.get()));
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
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window.get(), &width, &height);
    return {width, height};
}

glm::vec2 SdlPlatform::WindowPointToPixels(int x, int y) const {
    int widthPoints = 0, heightPoints = 0;
    SDL_GetWindowSize(m_window.get(), &widthPoints, &heightPoints);
    glm::vec2 pixels = ScreenSizePixels();
    glm::vec2 scale{widthPoints > 0 ? pixels.x / static_cast<float>(widthPoints) : 1.0f,
                    heightPoints > 0 ? pixels.y / static_cast<float>(heightPoints) : 1.0f};
    // SDL counts from the top; the engine from the bottom.
    return {static_cast<float>(x) * scale.x, pixels.y - static_cast<float>(y) * scale.y};
}

glm::vec2 SdlPlatform::TouchToPixels(float x, float y) const {
    glm::vec2 pixels = ScreenSizePixels();
    return {x * pixels.x, (1.0f - y) * pixels.y};
}

void SdlPlatform::PollEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                engine.App().Quit();
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(engine, event.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                HandleMouseButton(engine, event.button);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID && m_mouseHeld) {
                    engine.GetInput().QueuePointerMove(WindowPointToPixels(event.motion.x, event.motion.y));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                HandleTouch(engine, event.tfinger);
                break;
            case SDL_KEYDOWN:
                HandleKey(engine, event.key);
                break;
            default:
                break;
        }
    }
}

void SdlPlatform::HandleWindowEvent(Engine& engine, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            engine.SetPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            engine.SetPaused(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            engine.App().Quit();
            break;
        default:
            break;
    }
}

void SdlPlatform::HandleMouseButton(Engine& engine, const SDL_MouseButtonEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) return;
    if (m_finger) return;  // a touch already holds the pointer
    glm::vec2 position = WindowPointToPixels(event.x, event.y);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        m_mouseHeld = true;
        engine.GetInput().QueuePointerDown(position);
    } else if (m_mouseHeld) {
        m_mouseHeld = false;
        engine.GetInput().QueuePointerUp(position);
    }
}

void SdlPlatform::HandleTouch(Engine& engine, const SDL_TouchFingerEvent& event) {
    if (event.touchId == SDL_MOUSE_TOUCHID) return;
    glm::vec2 position = TouchToPixels(event.x, event.y);
    if (event.type == SDL_FINGERDOWN) {
        if (m_finger || m_mouseHeld) return;  // only the first touch is the pointer
        m_finger = event.fingerId;
        engine.GetInput().QueuePointerDown(position);
        return;
    }
    if (!m_finger || *m_finger != event.fingerId) return;
    if (event.type == SDL_FINGERMOTION) {
        engine.GetInput().QueuePointerMove(position);
    } else {
        m_finger.reset();
        engine.GetInput().QueuePointerUp(position);
    }
}

void SdlPlatform::HandleKey(Engine& engine, const SDL_KeyboardEvent& event) {
    if (event.repeat != 0) return;
    static constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
        {SDLK_ESCAPE, Key::Back}, {SDLK_AC_BACK, Key::Back}, {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Return},
        {SDLK_LEFT, Key::Left},   {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},       {SDLK_DOWN, Key::Down},
        {SDLK_TAB, Key::Tab},     {SDLK_F1, Key::F1},
    };
    for (const auto& [code, key] : kKeys) {
        if (event.keysym.sym == code) engine.GetInput().QueueKeyDown(key);
    }
}

float SdlPlatform::WaitForNextFrame(int targetFrameRate) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto elapsed = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - m_lastFrameCounter) / frequency; };
    if (targetFrameRate > 0) {
        const double frameSeconds = 1.0 / targetFrameRate;
        // Sleep while more than a couple of milliseconds remain, then spin for precision.
        while (frameSeconds - elapsed() > 0.002) SDL_Delay(1);
        while (elapsed() < frameSeconds) {
        }
    }
    std::uint64_t now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - m_lastFrameCounter) / frequency;
    m_lastFrameCounter = now;
    return static_cast<float>(seconds);
}

void SdlPlatform::Present() { SDL_GL_SwapWindow(m_window.get()); }

}  // namespace engine
