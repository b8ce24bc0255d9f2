/*
 * Advances each live, enabled animator once per frame from a list of handles. The frame pass walks
 * a copy, so one added during a pass first updates in the next.
 */
#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"
#include "engine/engine/Engine.h"

#include <algorithm>

namespace engine {

void AnimatorSystem::OnAnimate(Engine& engine, float deltaSeconds) {
    std::erase_if(m_animators, [](const Handle<Animator>& handle) { return !handle; });
    // A snapshot: event handlers may activate or deactivate animators. Its buffer is kept, so
    // the pass allocates nothing.
    m_pass.assign(m_animators.begin(), m_animators.end());
    float unscaled = engine.Clock().UnscaledDeltaTime();
    for (const auto& handle : m_pass) {
        Animator* animator = handle.Get();
        // Tested at its turn because an earlier update in this pass may have destroyed or disabled
        // it.
        if (animator == nullptr || !animator->IsActiveAndEnabled() || animator->IsDestroyPending()) continue;
        animator->Update(animator->UnscaledTime() ? unscaled : deltaSeconds);
    }
    m_pass.clear();
}

void AnimatorSystem::Add(Animator& animator) {
    Handle<Animator> handle(&animator);
    // Adding an animator twice keeps one entry, so it is not advanced twice a frame.
    if (std::find(m_animators.begin(), m_animators.end(), handle) == m_animators.end()) m_animators.push_back(handle);
}

void AnimatorSystem::Remove(Animator& animator) {
    std::erase_if(m_animators, [&](const Handle<Animator>& handle) { return handle.Get() == &animator || !handle; });
}

}  // namespace engine
