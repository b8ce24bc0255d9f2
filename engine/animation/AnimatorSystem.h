#pragma once

#include "engine/core/Handle.h"
#include "engine/engine/EngineSystem.h"

#include <vector>

namespace engine {

class Animator;

// Runs every active animator once per frame in the animator phase (after frame tasks),
// in the order they became active.
class AnimatorSystem : public EngineSystem {
public:
    void OnAnimate(Engine& engine, float deltaSeconds) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    std::vector<Handle<Animator>> m_animators;
    std::vector<Handle<Animator>> m_pass;  // the snapshot OnAnimate walks; empty between passes
};

}  // namespace engine
