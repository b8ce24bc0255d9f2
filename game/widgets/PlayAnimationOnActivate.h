#pragma once

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

// Plays a chosen state of the animator on its object whenever the object is activated.
class PlayAnimationOnActivate : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<PlayAnimationOnActivate>& d) {
        d.Field("_normalizedTime", &PlayAnimationOnActivate::_normalizedTime)
            .Field("_stateName", &PlayAnimationOnActivate::_stateName)
            .Operation("SetStateName", &PlayAnimationOnActivate::SetStateName);
    }

    // Takes effect at the next activation.
    void SetStateName(const std::string& stateName) { _stateName = stateName; }
    const std::string& StateName() const { return _stateName; }

    void OnCreate() override;
    void OnActivate() override;

private:
    float _normalizedTime = 0.0f;
    std::string _stateName;
    engine::Handle<engine::Animator> _animator;
};

}  // namespace game
