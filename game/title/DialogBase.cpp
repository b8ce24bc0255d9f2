/*
 * Starts the show animation and names an argument's class for the error logged by ConvertArg.
 */
#include "game/title/DialogBase.h"

#include "engine/core/TypeName.h"

namespace game {

void DialogBase::Show() {
    if (engine::Animator* animator = _animator.Get()) animator->Play(kShowStateName, 0);
}

std::string DialogBase::Describe(const DialogArgument& argument) {
    if (!argument) return "null";
    // typeid on a reference to a polymorphic object gives the derived class.
    const DialogArgumentBase& given = *argument;
    return engine::TypeName(typeid(given));
}

}  // namespace game
