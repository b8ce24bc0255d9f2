/*
 * Reports a miss when a tagged collider enters; others are ignored, and without a manager nothing
 * is reported.
 */
#include "game/ingame/DeadZone.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/ingame/InGameManager.h"

namespace game {

void DeadZone::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(kPlayerTag)) return;
    if (InGameManager* manager = InGameManager::Instance()) manager->Miss();
}

}  // namespace game
