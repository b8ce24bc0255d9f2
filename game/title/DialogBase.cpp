#include "game/title/DialogBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace game {

void DialogBase::Show() {
    if (engine::Animator* animator = _animator.Get()) animator->Play(kShowStateName, 0);
}

std::string DialogBase::Describe(const DialogArgument& argument) {
    if (!argument) return "null";
    const DialogArgumentBase& given = *argument;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(given).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string text = status == 0 && name ? name.get() : typeid(given).name();
    std::size_t colon = text.rfind("::");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

}  // namespace game
