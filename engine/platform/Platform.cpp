#include "engine/platform/Platform.h"

#include <SDL.h>

namespace engine {

bool Platform::OpenUrl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace engine
