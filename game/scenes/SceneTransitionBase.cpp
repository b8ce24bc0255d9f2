/*
 * Names an argument by its runtime type, not its declared base, or "null" when empty.
 */
#include "game/scenes/SceneTransitionBase.h"

#include "engine/core/TypeName.h"

namespace game {

std::string SceneTransitionBase::Describe(const SceneArgument& argument) {
    if (!argument) return "null";
    const SceneArgumentBase& given = *argument;
    return engine::TypeName(typeid(given));
}

}  // namespace game
