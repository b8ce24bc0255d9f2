#pragma once

#include "engine/engine/Engine.h"
#include "game/GameTypes.h"
#include "game/ingame/Global.h"
#include "game/ingame/GlobalParam.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace gametest {

namespace fs = std::filesystem;

// A headless engine with the game's types over a temporary assets folder, and a Global
// holding a tuning asset the test fills in.
class GameTestEngine {
public:
    GameTestEngine()
        : m_root(fs::temp_directory_path() /
                 ("roadwheel-game-" + std::to_string(::getpid()) + "-" + std::to_string(++s_counter))) {
        fs::remove_all(m_root);
        fs::create_directories(m_root / "Resources");
        std::ofstream(m_root / "ProjectSettings.json") << R"({"scenes": []})";
        engine::EngineOptions options;
        options.assetsRoot = m_root;
        m_engine = std::make_unique<engine::Engine>(std::move(options));
        game::RegisterGameTypes(*m_engine);
        m_param = std::make_shared<game::GlobalParam>();
        m_engine->CreateObject("Global")->AddComponent<game::Global>()->SetGlobalParam(m_param);
    }
    ~GameTestEngine() {
        m_engine.reset();
        fs::remove_all(m_root);
    }

    engine::Engine& Engine() { return *m_engine; }
    game::GlobalParam& Param() { return *m_param; }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) m_engine->RunFrame();
    }

private:
    inline static int s_counter = 0;
    fs::path m_root;
    std::unique_ptr<engine::Engine> m_engine;
    std::shared_ptr<game::GlobalParam> m_param;
};

}  // namespace gametest
