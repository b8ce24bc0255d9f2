#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Handle.h"

#include <cstdint>

namespace game {

// A wait object: a frame task waiting on it (WaitForAnimation wait(...); co_await engine::WaitFor(wait))
// resumes once the state that was current on the layer when the wait was made has finished
// its first cycle or has been left. A state requested in this frame only becomes current at
// the animator's next update, so a wait made in the frame of a Play records the previous
// state; wait one frame after Play to wait for the new state.
class WaitForAnimation {
public:
    WaitForAnimation(engine::Animator& animator, int layerNo);
    WaitForAnimation() = default;

    // Sets the fields directly, to wait for a known state.
    void Init(engine::Animator& animator, int layerNo, std::int32_t hash);

    // True while the recorded state is current and its normalized time is below 1; false
    // once the animator is gone.
    bool IsStillWaiting() const;

private:
    engine::Handle<engine::Animator> m_animator;
    std::int32_t m_lastStateHash = 0;
    int m_layerNo = 0;
};

}  // namespace game
