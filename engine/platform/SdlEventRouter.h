#pragma once

#include <SDL.h>
#include <glm/glm.hpp>

#include <optional>

namespace engine {

class Engine;

// Turns SDL's events into the engine's: the mouse and the first touch into the single pointer
// (screen pixels, origin bottom left), keys into engine keys, focus, minimising and the phone's
// background events into pause, closing into a quit. Kept apart from the window so that tests can
// feed it synthetic events without a display.
class SdlEventRouter {
public:
    // The window in screen points and its drawable in pixels; they differ on high-DPI screens.
    struct Geometry {
        glm::ivec2 windowPoints{0};
        glm::ivec2 drawablePixels{0};
    };

    void Route(Engine& engine, const SDL_Event& event, const Geometry& geometry);

    // True while a mouse button or a touch holds the pointer.
    bool PointerHeld() const { return m_mouseHeld || m_finger.has_value(); }

private:
    void RouteWindowEvent(Engine& engine, const SDL_WindowEvent& event);
    void RouteMouseButton(Engine& engine, const SDL_MouseButtonEvent& event, const Geometry& geometry);
    void RouteMouseMotion(Engine& engine, const SDL_MouseMotionEvent& event, const Geometry& geometry);
    void RouteTouch(Engine& engine, const SDL_TouchFingerEvent& event, const Geometry& geometry);
    void RouteKey(Engine& engine, const SDL_KeyboardEvent& event);

    bool m_mouseHeld = false;
    std::optional<SDL_FingerID> m_finger;  // the touch that acts as the pointer
};

// A window point (SDL counts from the top left) in drawable pixels from the bottom left.
glm::vec2 WindowPointToPixels(int x, int y, const SdlEventRouter::Geometry& geometry);
// A touch position (0..1 across the window, from the top left) in drawable pixels from the bottom
// left. A finger that slides off the window is held at its edge, so the pointer stays on screen.
glm::vec2 TouchToPixels(float x, float y, const SdlEventRouter::Geometry& geometry);

}  // namespace engine
