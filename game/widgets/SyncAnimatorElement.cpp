/*
 * Looks the animator up on each call, so no pointer is cached.
 */
#include "game/widgets/SyncAnimatorElement.h"

#include "engine/scene/SceneObject.h"

namespace game {

engine::Animator* SyncAnimatorElement::GetAnimator() const { return Owner().GetComponent<engine::Animator>(); }

}  // namespace game
