/*
 * Plays one animator state to its end and then destroys the object it belongs to; without an
 * animator the object is destroyed after a single frame.
 */
#include "game/widgets/OneShotEffectController.h"

#include "engine/scene/SceneObject.h"
#include "game/widgets/WaitForAnimation.h"

namespace game {

void OneShotEffectController::Show() { StartTask(ShowRoutine()); }

engine::FrameTask OneShotEffectController::ShowRoutine() {
    engine::Handle<OneShotEffectController> self(this);
    if (engine::Animator* animator = _mainAnimator.Get()) animator->Play(ShowStateName, 0, 0.0f);
    co_await engine::WaitNextFrame{};
    if (!self) co_return;
    if (engine::Animator* animator = self->_mainAnimator.Get()) {
        WaitForAnimation shown(*animator, 0);
        co_await engine::WaitFor(shown);
    }
    // The object may already have been destroyed during the wait, so the handle is tested again.
    if (self) self->Owner().Destroy();
}

}  // namespace game
