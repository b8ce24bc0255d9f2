#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Component.h"

namespace game {

// The base of a manager of which one instance is live at a time. Instance finds it in the
// loaded scenes on first use and remembers it; a second instance that comes alive while one
// is registered removes itself (the component only, not its object).
template <typename T>
class SingletonComponent : public engine::Component {
public:
    static constexpr const char* kMissingInstanceFormat = "Type : {0}";

    // The registered instance, searched again once it has been destroyed; nullptr (and the
    // error "Type : T") when no active instance is loaded. Never creates one.
    static T* Instance() {
        if (!s_instance) {
            s_instance = engine::Handle<T>(engine::Engine::Current().Scenes().FindFirst<T>());
            if (!s_instance) engine::Log::ErrorFormat(kMissingInstanceFormat, engine::TypeName<T>());
        }
        return s_instance.Get();
    }

    // The duplicate check; derived classes do not replace it.
    void OnCreate() final {
        if (Instance() != static_cast<T*>(this)) Destroy();
    }

private:
    inline static engine::Handle<T> s_instance;
};

}  // namespace game
