#include "game/GameTypes.h"

#include "engine/content/RecordAsset.h"
#include "engine/engine/Engine.h"
#include "game/action/Marukage.h"
#include "game/action/MarukageBall.h"
#include "game/framework/StateMachineRunner.h"
#include "game/ingame/CourseLine.h"
#include "game/ingame/Global.h"
#include "game/ingame/GlobalParam.h"
#include "game/ingame/InGameManager.h"
#include "game/scenes/SceneTransitionManager.h"
#include "game/title/DialogManager.h"
#include "game/ingame/MainCamera.h"
#include "game/ingame/SkySphere.h"
#include "game/sound/AudioManager.h"

namespace game {

void RegisterGameTypes(engine::Engine& engine) {
    engine::ComponentRegistry& registry = engine.Registry();
    registry.Register<StateMachineRunner>("StateMachineRunner");
    registry.Register<Global>("Global");
    registry.Register<CourseLine>("CourseLine");
    registry.Register<InGameManager>("InGameManager");
    registry.Register<SceneTransitionManager>("SceneTransitionManager");
    registry.Register<DialogManager>("DialogManager");
    registry.Register<MainCamera>("MainCamera");
    registry.Register<SkySphere>("SkySphere");
    registry.Register<Marukage>("Marukage");
    registry.Register<MarukageBall>("MarukageBall");
    registry.Register<AudioManager>("AudioManager");

    engine::RegisterRecordAsset<GlobalParam>(engine.Resources());
}

}  // namespace game
