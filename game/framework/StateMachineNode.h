#pragma once

#include "engine/core/CallbackList.h"

namespace game {

// The callbacks of one state; each is a callback list run in the order handlers were added.
class StateMachineNode {
public:
    engine::CallbackList OnEnter;        // when the machine enters this state
    engine::CallbackList OnExit;         // when the machine leaves it
    engine::CallbackList OnFrame;        // every frame while current
    engine::CallbackList OnPhysicsStep;  // every physics step while current
    engine::CallbackList OnLateFrame;    // every frame after all frame updates while current
};

}  // namespace game
