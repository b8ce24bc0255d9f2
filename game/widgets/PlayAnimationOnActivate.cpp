#include "game/widgets/PlayAnimationOnActivate.h"

#include "engine/scene/SceneObject.h"

namespace game {

void PlayAnimationOnActivate::OnCreate() {
    _animator = engine::Handle<engine::Animator>(Owner().GetComponent<engine::Animator>());
}

void PlayAnimationOnActivate::OnActivate() {
    // OnCreate runs before the first activation; later activations reuse the handle.
    if (!_animator) OnCreate();
    if (engine::Animator* animator = _animator.Get()) animator->Play(_stateName, 0, _normalizedTime);
}

}  // namespace game
