#pragma once

#include "engine/scene/Component.h"
#include "game/framework/StateMachineNode.h"

namespace game {

// Runs the per-frame callbacks of a state machine's current state and measures how long
// that state has lasted. Attached by the machine to its owner's object.
class StateMachineRunner : public engine::Component {
public:
    // Stores the node and restarts StateTime at 0.
    void Setup(StateMachineNode* a_stateNode);
    // Seconds since the last Setup, summed from frame time after each frame's handler.
    float StateTime() const { return m_stateTime; }

    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;

private:
    StateMachineNode* m_stateNode = nullptr;  // owned by the machine, which clears it when it goes
    float m_stateTime = 0.0f;
};

}  // namespace game
