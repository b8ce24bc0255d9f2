#pragma once

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace game {

// Plays an effect's "Show" state once, then removes the effect's scene object.
class OneShotEffectController : public engine::Component {
public:
    static constexpr const char* ShowStateName = "Show";

    static void Describe(engine::ComponentDescriptor<OneShotEffectController>& d) {
        d.Field("_mainAnimator", &OneShotEffectController::_mainAnimator).Operation("Show", &OneShotEffectController::Show);
    }

    // Starts ShowRoutine on this component.
    virtual void Show();
    // Plays "Show", waits one frame (so the wait records "Show"), waits for it to finish or
    // be left, then destroys the object.
    virtual engine::FrameTask ShowRoutine();

protected:
    engine::Handle<engine::Animator> _mainAnimator;
};

}  // namespace game
