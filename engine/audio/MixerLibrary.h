#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>

namespace engine {

// The sound mixing library, loaded when a sound device is opened rather than with the
// program: a headless run never opens one, and the library pulls in a dozen codec and
// synthesiser libraries whose pages would otherwise sit in every process. Unloaded with its
// last owner.
class MixerLibrary {
public:
    static constexpr const char* kFileName = "libSDL2_mixer-2.0.so.0";
    static constexpr const char* kCannotLoadFormat = "cannot load {0}: {1}";

    // nullptr (with the reason in error) when the library or one of its functions is missing.
    static std::unique_ptr<MixerLibrary> Load(std::string& error);
    ~MixerLibrary();
    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;

    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_HookMusic) HookMusic = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;

private:
    explicit MixerLibrary(void* handle) : m_handle(handle) {}
    bool Resolve(std::string& error);

    void* m_handle;
};

}  // namespace engine
