/*
 * Plays rumbles through SDL on a controller it looks for only when needed. Rumble goes through
 * FindController each time, which keeps the held controller while it is attached and otherwise
 * searches again, so one plugged in later is picked up.
 */
#include "engine/platform/java/ControllerRumble.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::java {

ControllerRumble::~ControllerRumble() {
    // The controller must be closed before its subsystem is shut down.
    if (m_controller != nullptr) SDL_GameControllerClose(m_controller);
    if (m_opened) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::FindController() {
    if (m_controller != nullptr && SDL_GameControllerGetAttached(m_controller)) return true;
    // The held controller was unplugged: its handle is released before the search for another.
    if (m_controller != nullptr) {
        SDL_GameControllerClose(m_controller);
        m_controller = nullptr;
    }
    if (!m_opened) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        m_opened = true;
    }
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (controller == nullptr) continue;
        if (SDL_GameControllerHasRumble(controller)) {
            m_controller = controller;
            return true;
        }
        SDL_GameControllerClose(controller);
    }
    return false;
}

void ControllerRumble::Rumble(float strength, std::uint32_t durationMs) {
    if (!FindController()) return;
    // The clamp keeps the product within 16 bits: 0.5 gives 32767.5, rounded to 32768, and
    // anything above 1 gives 65535.
    auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF));
    SDL_GameControllerRumble(m_controller, level, level, durationMs);
}

void ControllerRumble::Stop() {
    if (m_controller != nullptr) SDL_GameControllerRumble(m_controller, 0, 0, 0);
}

}  // namespace engine::java
