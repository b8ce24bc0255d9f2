#pragma once

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"
#include "game/scenes/SceneArgumentBase.h"

#include <typeinfo>

namespace game {

// The base of every scene's entry component: the transition manager calls Initialize once the
// scene has loaded.
class SceneTransitionBase : public engine::Component {
public:
    static constexpr const char* kDifferentArgFormat = "{0} is different arg";

    virtual void Initialize(SceneArgument argumentBase) = 0;

    // argumentBase as a T, or empty with the error "<what was given> is different arg".
    template <typename T>
    static std::shared_ptr<T> ConvertArg(const SceneArgument& argumentBase) {
        auto converted = std::dynamic_pointer_cast<T>(argumentBase);
        if (!converted) engine::Log::ErrorFormat(kDifferentArgFormat, Describe(argumentBase));
        return converted;
    }

private:
    static std::string Describe(const SceneArgument& argument);
};

}  // namespace game
