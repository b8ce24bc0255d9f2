#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Handle.h"
#include "engine/engine/EngineSystem.h"

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

// The sound part of the frame. At the start of each frame it finishes the clip loads asked
// for since the last one; at the end of each frame it makes the device follow the sources.
//
// Nothing here holds up the first frame. A windowed run opens its sound device on a worker
// thread once the first frame is shown (loading the mixing library there would hold the
// dynamic loader's lock the first GL calls need); until it is open every source plays
// silently on the clock, and the sources still playing when it opens start there, at the
// position the clock has reached (the title music starts a few frames in, where it would
// have been; an effect already over is not heard).
// Short clips are decoded on a worker thread and their loads finished at the first frame start
// after the decode; a source asked to play one before starts when it arrives, at its clock
// position. A headless run opens no device and starts no thread: it decodes each clip at the
// next frame start on the main thread, so every run loads in the same frames.
class AudioSystem : public EngineSystem {
public:
    static constexpr const char* kNoDeviceFormat = "no sound device, playing silently: {0}";

    // A device's opening as another thread reports it: the device, or nullptr and the reason.
    struct OpenedDevice {
        std::unique_ptr<AudioDevice> device;
        std::string error;
    };
    // Decodes a clip's samples (SoundClip::DecodeSource); throws ContentError on a broken file.
    using ClipDecoder = std::function<PcmSamples(const SoundClip&)>;

    // Opens a device; runs on a worker.
    using DeviceOpener = std::function<OpenedDevice()>;

    // Windowed runs open the SDL_mixer device on a worker from the end of the first frame shown
    // in the window (silent, with a warning, when there is none).
    explicit AudioSystem(bool headless);
    // The opener a windowed system opens its device with (tests); a headless one opens none.
    AudioSystem(bool headless, DeviceOpener opener);
    ~AudioSystem() override;

    // The device the sources sound on now (the silent one while a device is being opened).
    AudioDevice& Device() { return *m_device; }
    // Replaces the backend (tests); voices of the old one are dropped and start again on the
    // new one at their clock positions.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    // Takes the device an opening delivers, at the first frame end after it is ready; a failed
    // opening gives one warning (kNoDeviceFormat) and the run stays silent.
    void SetDeviceWhenOpen(std::future<OpenedDevice> opening);
    bool IsDeviceOpening() const { return m_opening.valid(); }

    // Source side: a source that has played once is followed from then on.
    void Track(AudioSource& source);
    // Clip side: decodes the clip's data (on a worker unless decoding stays on the main thread).
    void QueueLoad(std::shared_ptr<SoundClip> clip);
    std::size_t PendingLoadCount() const { return m_loads.size(); }
    // Whether clips decode on a worker thread, each load finished at the first frame start
    // after its decode (windowed default), or at the next frame start on the main thread
    // (headless default: the same frames every run, and no thread).
    void SetDecodeOnWorker(bool onWorker) { m_decodeOnWorker = onWorker; }
    // Replaces the decoder (tests); it runs wherever decoding runs.
    void SetDecoder(ClipDecoder decoder) { m_decoder = std::move(decoder); }

    void OnInput(Engine& engine) override;
    void OnEndFrame(Engine& engine) override;

private:
    struct PendingLoad {
        std::shared_ptr<SoundClip> clip;
        std::uint64_t serial = 0;
        std::future<std::shared_ptr<const PcmSamples>> result;  // not valid: decode on the main thread
    };
    // What the device was last told about one source.
    struct Voice {
        Handle<AudioSource> source;
        AudioDevice::VoiceId id = 0;
        std::uint64_t playSerial = 0;
        bool started = false;
        bool paused = false;
        bool waitingForData = false;  // started while its clip was still loading
        float volume = 1.0f;
    };

    void StartOpeningDevice();
    void TakeOpenedDevice();
    void FinishLoads();
    bool FinishLoad(PendingLoad& load);
    void SyncVoice(Voice& voice, AudioSource& source, bool appPaused);
    void StartVoice(Voice& voice, AudioSource& source);
    void StopVoice(Voice& voice);

    bool m_decodeOnWorker;
    ClipDecoder m_decoder;
    std::unique_ptr<AudioDevice> m_device;
    DeviceOpener m_opener;  // empty once the opening has started, and in headless runs
    std::future<OpenedDevice> m_opening;
    std::vector<PendingLoad> m_loads;
    std::vector<Voice> m_voices;
};

}  // namespace engine
