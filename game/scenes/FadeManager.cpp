#include "game/scenes/FadeManager.h"

#include "game/widgets/WaitForAnimation.h"

namespace game {

engine::FrameTask FadeManager::PlayFadeAnimationTask(bool isFadeIn, glm::vec4 color, float sec) {
    engine::Handle<engine::Animator> animator = _fadeAnimator;
    if (engine::Image* image = _fadeImage.Get()) image->SetColor(color);
    if (engine::Animator* fade = animator.Get()) {
        fade->SetSpeed(1.0f / sec);
        fade->SetEnabled(true);
        fade->Play(isFadeIn ? FadeInStateName : FadeOutStateName, 0, 0.0f);
    }
    co_await engine::WaitNextFrame{};
    // Made only now, so it records the state started above (it became current in the animator phase).
    engine::Animator* fade = animator.Get();
    if (fade == nullptr) co_return;
    WaitForAnimation played(*fade, 0);
    co_await engine::WaitFor(played);
}

}  // namespace game
