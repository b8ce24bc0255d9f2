#include "game/ingame/InGameManager.h"

namespace game {

void InGameManager::OnBeforeFirstFrame() {
    m_fsm = StateMachine<States>::Initialize(*this);
    m_fsm->Begin();
}

void InGameManager::Goal() {
    if (m_fsm) m_fsm->ChangeState(States::Result);
}

void InGameManager::Miss() {
    if (m_fsm) m_fsm->ChangeState(States::Miss);
}

}  // namespace game
