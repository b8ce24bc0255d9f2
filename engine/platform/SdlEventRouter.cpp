/*
 * Translates SDL events into engine calls: quit, pause, key presses and a single pointer shared by
 * mouse and touch. Whichever presses first holds the pointer until it lets go, tracked by
 * m_mouseHeld and m_finger, so the input queue gets one down, its moves and one up without the two
 * devices mixing. Positions are converted to drawable pixels with the origin at the bottom left
 * before they are queued.
 */
#include "engine/platform/SdlEventRouter.h"

#include "engine/engine/Engine.h"

#include <algorithm>
#include <utility>

namespace engine {

void SdlEventRouter::Route(Engine& engine, const SDL_Event& event, const Geometry& geometry) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            engine.App().Quit();
            break;
        // A phone sends these when the app leaves or regains the screen; the desktop never does.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            engine.SetPaused(true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            engine.SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            RouteWindowEvent(engine, event.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            RouteMouseButton(engine, event.button, geometry);
            break;
        case SDL_MOUSEMOTION:
            RouteMouseMotion(engine, event.motion, geometry);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            RouteTouch(engine, event.tfinger, geometry);
            break;
        case SDL_KEYDOWN:
            RouteKey(engine, event.key);
            break;
        default:
            break;
    }
}

// Losing focus pauses just as minimizing does, and regaining focus or being restored resumes.
void SdlEventRouter::RouteWindowEvent(Engine& engine, const SDL_WindowEvent& event) {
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

void SdlEventRouter::RouteMouseButton(Engine& engine, const SDL_MouseButtonEvent& event, const Geometry& geometry) {
    // SDL can synthesize mouse events from touches; RouteTouch already handles the real touch, so
    // letting these through would report one press twice.
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) return;
    if (m_finger) return;  // a touch already holds the pointer
    glm::vec2 position = WindowPointToPixels(event.x, event.y, geometry);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (m_mouseHeld) return;
        m_mouseHeld = true;
        engine.GetInput().QueuePointerDown(position);
    } else if (m_mouseHeld) {
        m_mouseHeld = false;
        engine.GetInput().QueuePointerUp(position);
    }
}

void SdlEventRouter::RouteMouseMotion(Engine& engine, const SDL_MouseMotionEvent& event, const Geometry& geometry) {
    // Motion with the button up is dropped, so hovering never reaches the input queue.
    if (event.which == SDL_TOUCH_MOUSEID || !m_mouseHeld) return;
    engine.GetInput().QueuePointerMove(WindowPointToPixels(event.x, event.y, geometry));
}

void SdlEventRouter::RouteTouch(Engine& engine, const SDL_TouchFingerEvent& event, const Geometry& geometry) {
    // The reverse of the check in RouteMouseButton: touches SDL synthesizes from the mouse are
    // dropped, since the mouse events are routed themselves.
    if (event.touchId == SDL_MOUSE_TOUCHID) return;
    glm::vec2 position = TouchToPixels(event.x, event.y, geometry);
    if (event.type == SDL_FINGERDOWN) {
        // One pointer: while a finger or the mouse holds it, a second finger is not seen.
        if (PointerHeld()) return;
        m_finger = event.fingerId;
        engine.GetInput().QueuePointerDown(position);
        return;
    }
    // Only the finger that went down first may move or release the pointer; others stay ignored
    // until they are lifted and pressed again.
    if (!m_finger || *m_finger != event.fingerId) return;
    if (event.type == SDL_FINGERMOTION) {
        engine.GetInput().QueuePointerMove(position);
    } else {
        // Frees the pointer, so the next finger or mouse press can take it.
        m_finger.reset();
        engine.GetInput().QueuePointerUp(position);
    }
}

void SdlEventRouter::RouteKey(Engine& engine, const SDL_KeyboardEvent& event) {
    // Auto-repeat is skipped, so holding a key queues one press; releases are not routed at all.
    if (event.repeat != 0) return;
    static constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
        {SDLK_ESCAPE, Key::Back}, {SDLK_AC_BACK, Key::Back}, {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Return},
        {SDLK_LEFT, Key::Left},   {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},       {SDLK_DOWN, Key::Down},
        {SDLK_TAB, Key::Tab},     {SDLK_F1, Key::F1},
    };
    // Keys outside the table are ignored. Escape and the phone's back key both arrive as
    // Key::Back.
    for (const auto& [code, key] : kKeys) {
        if (event.keysym.sym == code) engine.GetInput().QueueKeyDown(key);
    }
}

// Window points and drawable pixels differ on high-density screens. With an 800x600 window and a
// 1600x1200 drawable the scale is 2, so point (100, 50) becomes pixel (200, 1100).
glm::vec2 WindowPointToPixels(int x, int y, const SdlEventRouter::Geometry& geometry) {
    glm::vec2 points = geometry.windowPoints;
    glm::vec2 pixels = geometry.drawablePixels;
    // A window size of zero falls back to a scale of 1 instead of dividing by zero.
    glm::vec2 scale{points.x > 0 ? pixels.x / points.x : 1.0f, points.y > 0 ? pixels.y / points.y : 1.0f};
    // SDL counts from the top; the engine from the bottom.
    return {static_cast<float>(x) * scale.x, pixels.y - static_cast<float>(y) * scale.y};
}

// SDL gives finger positions as fractions of the window, so no point scale is needed: on 540x960
// pixels, (0.25, 0.25) becomes (135, 720).
glm::vec2 TouchToPixels(float x, float y, const SdlEventRouter::Geometry& geometry) {
    glm::vec2 pixels = geometry.drawablePixels;
    // Clamping keeps a finger reported past the edge on the screen's border.
    x = std::clamp(x, 0.0f, 1.0f);
    y = std::clamp(y, 0.0f, 1.0f);
    return {x * pixels.x, (1.0f - y) * pixels.y};
}

}  // namespace engine
