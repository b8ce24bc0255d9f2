#pragma once

#include "engine/engine/Engine.h"
#include "game/GameTypes.h"
#include "game/ingame/Global.h"
#include "game/ingame/GlobalParam.h"
#include "support/TestAssets.h"

#include <memory>

namespace gametest {

// A headless engine with the game's types over a temporary assets folder, and a Global
// holding a tuning asset the test fills in.
class GameTestEngine {
public:
    GameTestEngine() : m_engine(testing_support::MakeEngine(m_assets.Root())) {
        game::RegisterGameTypes(*m_engine);
        m_param = std::make_shared<game::GlobalParam>();
        m_engine->CreateObject("Global")->AddComponent<game::Global>()->SetGlobalParam(m_param);
    }
    engine::Engine& Engine() { return *m_engine; }
    game::GlobalParam& Param() { return *m_param; }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) m_engine->RunFrame();
    }

private:
    testing_support::TempAssets m_assets{"[]"};
    std::unique_ptr<engine::Engine> m_engine;
    std::shared_ptr<game::GlobalParam> m_param;
};

}  // namespace gametest
