#include "game/framework/StateMachineRunner.h"

#include "engine/engine/Engine.h"

namespace game {

void StateMachineRunner::Setup(StateMachineNode* a_stateNode) {
    m_stateNode = a_stateNode;
    m_stateTime = 0.0f;
}

void StateMachineRunner::OnFrame() {
    if (m_stateNode != nullptr && !m_stateNode->OnFrame.IsEmpty()) m_stateNode->OnFrame.Invoke();
    // Added after the handler: StateTime reads 0 during the first frame of a state.
    m_stateTime += engine::Engine::Current().Clock().DeltaTime();
}

void StateMachineRunner::OnPhysicsStep() {
    if (m_stateNode != nullptr && !m_stateNode->OnPhysicsStep.IsEmpty()) m_stateNode->OnPhysicsStep.Invoke();
}

void StateMachineRunner::OnLateFrame() {
    if (m_stateNode != nullptr && !m_stateNode->OnLateFrame.IsEmpty()) m_stateNode->OnLateFrame.Invoke();
}

}  // namespace game
