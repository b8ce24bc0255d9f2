#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Component.h"
#include "game/framework/StateMachine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// The follow camera on the scene's main camera object. Every frame it sits behind the
// followed car at the distance and offset of the selected camera setting and looks at it;
// its own state machine plays the goal effects when it enters Result.
class MainCamera : public engine::Component {
public:
    enum class States : std::int32_t { Title = 0, Back = 1, Result = 2, Miss = 3, Demo = 4 };

    static constexpr const char* kBadCameraType = "MainCamera : camera type {0} is not in GlobalParam.Camera";

    static void Describe(engine::ComponentDescriptor<MainCamera>& d) {
        d.Field("m_goalEffects", &MainCamera::m_goalEffects).Operation("SetType", &MainCamera::SetType);
    }

    // The camera component on this object, found before the first frame (nullptr before).
    engine::Camera* Camera() const { return m_camera.Get(); }
    // The followed node, or nullptr; setting nullptr stops all camera movement.
    engine::PositionNode* Target() const;
    void SetTarget(engine::PositionNode* target);

    // Passed to the machine's ChangeState (nothing happens before it has begun or for the current state).
    void ChangeState(States a_changeState);
    // The next placement uses GlobalParam.Camera[a_type].
    void SetType(int a_type) { m_type = a_type; }
    int Type() const { return m_type; }
    // Empties the target: the camera stays where it is from now on. The state is not touched.
    void Goal() { m_target = nullptr; }
    // Places the camera behind the target with the selected setting; skipped without a target.
    void UpdateBackCamera();

    States CurrentState() const { return m_fsm ? m_fsm->CurrentState() : States::Title; }
    StateMachine<States>* Fsm() const { return m_fsm.get(); }

    void OnBeforeFirstFrame() override;
    // After the animate phase: the target holds the pose it is drawn at, so the camera
    // follows the drawn car, not the stepped one between two drawn frames.
    void OnLateFrame() override { UpdateBackCamera(); }

private:
    void PlayGoalEffects();

    std::vector<engine::Handle<engine::ParticleEmitter>> m_goalEffects;
    engine::Handle<engine::Camera> m_camera;
    engine::Handle<engine::SceneObject> m_target;  // the object whose node is followed
    std::unique_ptr<StateMachine<States>> m_fsm;
    int m_type = 0;
};

}  // namespace game

template <>
struct engine::EnumTraits<game::MainCamera::States> {
    using S = game::MainCamera::States;
    static constexpr std::array values{S::Title, S::Back, S::Result, S::Miss, S::Demo};
    static constexpr std::array<std::string_view, 5> names{"Title", "Back", "Result", "Miss", "Demo"};
};
