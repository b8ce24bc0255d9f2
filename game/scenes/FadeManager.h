#pragma once

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "game/framework/SingletonComponent.h"

#include <glm/glm.hpp>

namespace game {

// The screen fade: a full-screen image and an animator whose one-second states "In" (ends
// clear) and "Out" (ends covered in the image's colour) sit on layer 0.
class FadeManager : public SingletonComponent<FadeManager> {
public:
    static constexpr const char* FadeInStateName = "In";
    static constexpr const char* FadeOutStateName = "Out";
    // The colour the scene changes fade through.
    static constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

    static void Describe(engine::ComponentDescriptor<FadeManager>& d) {
        d.Field("_fadeImage", &FadeManager::_fadeImage).Field("_fadeAnimator", &FadeManager::_fadeAnimator);
    }

    // Colours the image, plays "In" or "Out" over sec seconds (sec > 0) and ends when the
    // state has played through or another fade has replaced it. Awaited by the caller:
    //     co_await FadeManager::Instance()->PlayFadeAnimationTask(false, FadeManager::kBlack, 0.5f);
    engine::FrameTask PlayFadeAnimationTask(bool isFadeIn, glm::vec4 color, float sec);

    // True while the fade image is up: during a fade and after a fade out.
    bool IsShown() const { return _fadeImage && _fadeImage->Owner().ActiveSelf(); }

    engine::Image* FadeImage() const { return _fadeImage.Get(); }
    engine::Animator* FadeAnimator() const { return _fadeAnimator.Get(); }

private:
    engine::Handle<engine::Image> _fadeImage;
    engine::Handle<engine::Animator> _fadeAnimator;
};

}  // namespace game
