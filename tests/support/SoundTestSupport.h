#pragma once

#include "engine/audio/AudioTestSupport.h"
#include "engine/engine/Engine.h"
#include "game/GameTypes.h"
#include "game/sound/AudioManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace soundtest {

// A headless engine (540 x 960) with the game's types over SE clips Ding (0.25 s) and Chime
// (0.5 s), and, unless asked not to, an audio manager with two SE sources made from a
// template as a scene would hold it.
class SoundWorld {
public:
    explicit SoundWorld(bool withAudioManager = true) {
        audio_test::WriteWav(assets.Resource("SE/Ding.wav"), audio_test::Tone(0.25));
        audio_test::WriteWav(assets.Resource("SE/Chime.wav"), audio_test::Tone(0.5));
        std::ofstream(assets.Resource("AudioRoot.json")) << R"({
            "name": "Audio",
            "components": [{"type": "AudioManager", "_bgmAudioSource": "Bgm",
                            "_seAudioSourceCount": 2, "_seAudioSourceObject": "Se"}],
            "children": [{"name": "Bgm", "components": [{"type": "AudioSource", "playOnActivate": false}]},
                         {"name": "Se"}]
        })";
        engine = assets.MakeEngine();
        game::RegisterGameTypes(*engine);
        if (withAudioManager) {
            EXPECT_NE(engine->Instantiate("AudioRoot"), nullptr);
            engine->RunFrame();  // the manager's start-up fills the pool
        }
    }

    // Writes an object template under Resources and makes it in the scene.
    engine::SceneObject* Instantiate(const std::string& path, const std::string& json) {
        std::ofstream(assets.Resource(path + ".json")) << json;
        return engine->Instantiate(path);
    }

    engine::AudioSource& SeSource(std::size_t index) const {
        return *game::AudioManager::Instance()->SeAudioSources().at(index).Get();
    }

    void RunFrames(int count) { audio_test::RunFrames(*engine, count); }

    audio_test::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace soundtest
