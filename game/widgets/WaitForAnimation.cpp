/*
 * Compares a layer's current state with a recorded one to tell a waiting task when to go on.
 */
#include "game/widgets/WaitForAnimation.h"

namespace game {

WaitForAnimation::WaitForAnimation(engine::Animator& animator, int layerNo)
    : m_animator(&animator), m_lastStateHash(animator.GetCurrentStateInfo(layerNo).fullPathHash), m_layerNo(layerNo) {}

void WaitForAnimation::Init(engine::Animator& animator, int layerNo, std::int32_t hash) {
    m_animator = engine::Handle<engine::Animator>(&animator);
    m_layerNo = layerNo;
    m_lastStateHash = hash;
}

bool WaitForAnimation::IsStillWaiting() const {
    const engine::Animator* animator = m_animator.Get();
    if (animator == nullptr) return false;
    engine::AnimatorStateInfo info = animator->GetCurrentStateInfo(m_layerNo);
    // A looping state ends the wait too: its time runs past 1, for example to 1.25 in the second
    // cycle.
    return info.fullPathHash == m_lastStateHash && info.normalizedTime < 1.0f;
}

}  // namespace game
