#pragma once

#include <cstdint>

struct _SDL_GameController;

namespace engine::java {

// Rumbles the first game controller that can rumble, through SDL. The controller subsystem
// is opened on first use only; without such a controller every call does nothing.
class ControllerRumble {
public:
    ControllerRumble() = default;
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // strength 0..1 for durationMs milliseconds; replaces a rumble in progress.
    void Rumble(float strength, std::uint32_t durationMs);
    void Stop();

private:
    bool FindController();

    bool m_opened = false;   // the controller subsystem is initialised
    _SDL_GameController* m_controller = nullptr;
};

}  // namespace engine::java
