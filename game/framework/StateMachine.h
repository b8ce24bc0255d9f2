#pragma once

#include "engine/core/EnumTraits.h"
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "game/framework/StateMachineNode.h"
#include "game/framework/StateMachineRunner.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace game {

// A state machine keyed by the declared values of the enumeration T (listed by EnumTraits).
// Owners attach handlers to each state's node, call Begin, then ChangeState or
// ForceChangeState. A runner component on the owner's object runs the current state's
// per-frame callbacks.
// (The constraint is checked in the constructor, so an owner may declare a machine of its own
// nested enumeration before that enumeration's trait is specialised.)
template <typename T>
class StateMachine {
public:
    static constexpr const char* kEmptyEnumMessage = "Enum provided to Initialize must have at least 1 visible definition";

    // A new machine for owner; throws std::invalid_argument for an enumeration without values.
    static std::unique_ptr<StateMachine<T>> Initialize(engine::Component& component) {
        return std::make_unique<StateMachine<T>>(component);
    }

    explicit StateMachine(engine::Component& component) {
        static_assert(engine::ListedEnum<T>, "StateMachine needs EnumTraits<T> with values and names");
        const auto& values = engine::EnumTraits<T>::values;
        if (values.size() == 0) throw std::invalid_argument(kEmptyEnumMessage);
        for (T value : values) m_stateNodeList[value];
        auto* runner = component.Owner().AddComponent<StateMachineRunner>();
        runner->SetEnabled(false);  // nothing of the machine runs per frame before Begin
        m_stateMachineRunner = engine::Handle<StateMachineRunner>(runner);
    }
    ~StateMachine() {
        if (auto* runner = m_stateMachineRunner.Get()) runner->Setup(nullptr);
    }
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    StateMachineNode& GetStateNode(T a_state) { return m_stateNodeList.at(a_state); }

    // Enters CurrentState; calling it again enters it again.
    void Begin() {
        StateMachineNode& node = GetStateNode(m_currentState);
        node.OnEnter.Invoke();
        if (auto* runner = m_stateMachineRunner.Get()) {
            runner->Setup(&node);
            runner->SetEnabled(true);
        }
        m_isBegin = true;
    }
    // Leaves the current state for a_state; dropped before Begin or when a_state is current.
    void ChangeState(T a_state) {
        if (!m_isBegin || m_currentState == a_state) return;
        Move(a_state);
    }
    // The same, also when a_state is current (it is left and entered again).
    void ForceChangeState(T a_state) {
        if (!m_isBegin) return;
        Move(a_state);
    }

    bool IsBegin() const { return m_isBegin; }
    T CurrentState() const { return m_currentState; }
    float StateTime() const {
        auto* runner = m_stateMachineRunner.Get();
        return runner ? runner->StateTime() : 0.0f;
    }

private:
    // Exit, enter, switch the runner, and only then the current state: inside OnEnter,
    // CurrentState still reports the state being left.
    void Move(T a_state) {
        GetStateNode(m_currentState).OnExit.Invoke();
        StateMachineNode& next = GetStateNode(a_state);
        next.OnEnter.Invoke();
        if (auto* runner = m_stateMachineRunner.Get()) runner->Setup(&next);
        m_currentState = a_state;
    }

    std::map<T, StateMachineNode> m_stateNodeList;
    engine::Handle<StateMachineRunner> m_stateMachineRunner;
    bool m_isBegin = false;
    T m_currentState = static_cast<T>(0);
};

}  // namespace game
