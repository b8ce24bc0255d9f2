/*
 * Hands the stage's three colours to the first Sky found, once; without one nothing happens.
 */
#include "game/ingame/StageSky.h"

#include "engine/engine/Engine.h"
#include "engine/render/Sky.h"

namespace game {

void StageSky::OnBeforeFirstFrame() {
    if (auto* sky = engine::Engine::Current().Scenes().FindFirst<engine::Sky>()) {
        sky->SetColors(m_topColor, m_horizonColor, m_bottomColor);
    }
}

}  // namespace game
