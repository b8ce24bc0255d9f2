/*
 * Turns a trigger contact into the flow's Result state, ignoring colliders whose owner lacks the
 * player tag.
 */
#include "game/ingame/Goal.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/ingame/InGameManager.h"

namespace game {

void Goal::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(kPlayerTag)) return;
    if (InGameManager* manager = InGameManager::Instance()) manager->Goal();
}

}  // namespace game
