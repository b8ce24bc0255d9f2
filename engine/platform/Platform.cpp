/*
 * Default clock and browser access for platforms that do not override them, with SDL's error text
 * handed back when opening fails.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <chrono>

namespace engine {

std::int64_t Platform::LocalTimeMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool Platform::OpenUrl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace engine
