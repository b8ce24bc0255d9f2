/*
 * Binds the mixer library at run time: the load opens the shared object, hands its handle to an
 * owner, then fills that owner's function pointers one by one. Any failure returns null with the
 * reason in the error string, and the owner's destructor closes the handle.
 */
#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>
#include <fmt/format.h>

namespace engine {

namespace {

template <typename Function>
bool Find(void* handle, const char* name, Function& function, std::string& error) {
    // The cast target is deduced from the member passed in, so each address takes the signature
    // SDL_mixer.h declares for it.
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr) error = fmt::format(MixerLibrary::kCannotLoadFormat, MixerLibrary::kFileName, name);
    return function != nullptr;
}

}  // namespace

std::unique_ptr<MixerLibrary> MixerLibrary::Load(std::string& error) {
    void* handle = dlopen(kFileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = fmt::format(kCannotLoadFormat, kFileName, reason != nullptr ? reason : "not found");
        return nullptr;
    }
    // The handle gets its owner before any lookup, so the early return below also unloads the
    // library.
    std::unique_ptr<MixerLibrary> library(new MixerLibrary(handle));
    if (!library->Resolve(error)) return nullptr;
    return library;
}

// Function pointers copied out of this object dangle from here on.
MixerLibrary::~MixerLibrary() { dlclose(m_handle); }

// The chain stops at the first missing name, so the error names that one and the later pointers
// stay null.
bool MixerLibrary::Resolve(std::string& error) {
    return Find(m_handle, "Mix_OpenAudio", OpenAudio, error) && Find(m_handle, "Mix_CloseAudio", CloseAudio, error) &&
           Find(m_handle, "Mix_QuerySpec", QuerySpec, error) &&
           Find(m_handle, "Mix_AllocateChannels", AllocateChannels, error) &&
           Find(m_handle, "Mix_HookMusic", HookMusic, error) &&
           Find(m_handle, "Mix_QuickLoad_RAW", QuickLoadRaw, error) &&
           Find(m_handle, "Mix_FreeChunk", FreeChunk, error) &&
           Find(m_handle, "Mix_PlayChannelTimed", PlayChannelTimed, error) &&
           Find(m_handle, "Mix_HaltChannel", HaltChannel, error) && Find(m_handle, "Mix_Pause", Pause, error) &&
           Find(m_handle, "Mix_Resume", Resume, error) && Find(m_handle, "Mix_Volume", Volume, error) &&
           Find(m_handle, "Mix_Playing", Playing, error);
}

}  // namespace engine
