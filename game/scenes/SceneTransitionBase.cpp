#include "game/scenes/SceneTransitionBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

std::string SceneTransitionBase::Describe(const SceneArgument& argument) {
    if (!argument) return "null";
    const SceneArgumentBase& given = *argument;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(given).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string text = status == 0 && name ? name.get() : typeid(given).name();
    std::size_t colon = text.rfind("::");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

}  // namespace game
