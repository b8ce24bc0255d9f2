#pragma once

#include "engine/core/EnumTraits.h"
#include "game/framework/SingletonComponent.h"
#include "game/framework/StateMachine.h"

#include <memory>

namespace game {

// The in-game flow controller. For now only its state machine and the two reports the stage
// triggers make; the stage set-up and the states' work come with the scene flow.
class InGameManager : public SingletonComponent<InGameManager> {
public:
    enum class States { Title, InGame, Result, Miss };

    void OnBeforeFirstFrame() override;

    // The car reached the goal: the stage is cleared.
    void Goal();
    // The car fell into a dead zone or stayed stuck: the stage is missed.
    void Miss();

    States CurrentState() const { return m_fsm ? m_fsm->CurrentState() : States::Title; }
    StateMachine<States>* Fsm() { return m_fsm.get(); }

private:
    std::unique_ptr<StateMachine<States>> m_fsm;
};

}  // namespace game

template <>
struct engine::EnumTraits<game::InGameManager::States> {
    using S = game::InGameManager::States;
    static constexpr std::array values{S::Title, S::InGame, S::Result, S::Miss};
    static constexpr std::array<std::string_view, 4> names{"Title", "InGame", "Result", "Miss"};
};
