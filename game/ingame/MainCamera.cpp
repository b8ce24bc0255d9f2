#include "game/ingame/MainCamera.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/ingame/Global.h"

namespace game {

namespace {
// A flattened heading shorter than this counts as none (the car points straight up or down).
constexpr float kMinimumHeadingLength = 0.00001f;
}  // namespace

engine::PositionNode* MainCamera::Target() const {
    engine::SceneObject* target = m_target.Get();
    return target ? &target->Node() : nullptr;
}

void MainCamera::SetTarget(engine::PositionNode* target) {
    m_target = target ? engine::Handle<engine::SceneObject>(&target->Owner()) : nullptr;
}

void MainCamera::OnBeforeFirstFrame() {
    m_camera = Owner().GetComponent<engine::Camera>();
    m_fsm = StateMachine<States>::Initialize(*this);
    m_fsm->GetStateNode(States::Result).OnEnter.Add([this] { PlayGoalEffects(); });
    m_fsm->Begin();
    m_fsm->ChangeState(States::Title);
}

void MainCamera::ChangeState(States a_changeState) {
    if (m_fsm) m_fsm->ChangeState(a_changeState);
}

void MainCamera::PlayGoalEffects() {
    for (const auto& handle : m_goalEffects) {
        engine::ParticleEmitter* effect = handle.Get();
        if (effect == nullptr) continue;
        effect->Owner().SetActive(true);
        effect->Play();
    }
}

void MainCamera::UpdateBackCamera() {
    engine::PositionNode* target = Target();
    if (target == nullptr) return;
    GlobalParam* param = Global::Param();
    if (param == nullptr) return;
    if (m_type < 0 || m_type >= static_cast<int>(param->Camera.size())) {
        engine::Log::ErrorFormat(kBadCameraType, m_type);
        return;
    }
    const CameraParam& setting = param->Camera[static_cast<std::size_t>(m_type)];

    glm::vec3 heading = target->Forward();
    heading.y = 0.0f;
    float length = glm::length(heading);
    heading = length < kMinimumHeadingLength ? glm::vec3(0.0f) : heading / length;

    glm::vec3 targetPosition = target->Position();
    glm::vec3 position = targetPosition - heading * setting.m_forwardLength + setting.m_offsetPosition;
    // One set of both: the look is taken from the position being set, not read back from the
    // node (the same for a camera at the root, and its world matrix is not derived twice a frame).
    std::optional<glm::quat> look = engine::PositionNode::LookRotation(targetPosition - position, glm::vec3(0, 1, 0));
    if (look) Node().SetPositionAndRotation(position, *look);
    else Node().SetPosition(position);
}

}  // namespace game
