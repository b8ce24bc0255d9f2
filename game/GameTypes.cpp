#include "game/GameTypes.h"

#include "engine/content/RecordAsset.h"
#include "engine/engine/Engine.h"
#include "game/action/ActionCollider.h"
#include "game/action/ActionCollider2D.h"
#include "game/framework/StateMachineRunner.h"
#include "game/ingame/CarUserControl.h"
#include "game/ingame/CrashCollider.h"
#include "game/ingame/DeadZone.h"
#include "game/ingame/Goal.h"
#include "game/ingame/OutsideCameraChecker.h"
#include "game/ingame/Global.h"
#include "game/ingame/GlobalParam.h"
#include "game/ingame/InGameManager.h"

namespace game {

void RegisterGameTypes(engine::Engine& engine) {
    engine::ComponentRegistry& registry = engine.Registry();
    registry.Register<StateMachineRunner>("StateMachineRunner");
    registry.Register<Global>("Global");
    registry.Register<InGameManager>("InGameManager");
    registry.Register<CarUserControl>("CarUserControl");
    registry.Register<Goal>("Goal");
    registry.Register<DeadZone>("DeadZone");
    registry.Register<CrashCollider>("CrashCollider");
    registry.Register<OutsideCameraChecker>("OutsideCameraChecker");
    registry.Register<ActionCollider>("ActionCollider");
    registry.Register<ActionCollider2D>("ActionCollider2D");

    engine::RegisterRecordAsset<GlobalParam>(engine.Resources());
}

}  // namespace game
