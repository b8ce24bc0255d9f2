/*
 * Runs handlers that content names by target object, component type and operation. Each lookup
 * happens at call time through the component registry, and a failed one is logged and skipped, so
 * later bindings still run.
 */
#include "engine/ui/UiEventBinding.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
// Placeholders are filled by position: component, operation, then the object's path.
constexpr const char* kTargetGone = "UI handler {0}.{1}: its target object is gone";
constexpr const char* kNoComponent = "UI handler {0}.{1}: object '{2}' has no such component";
constexpr const char* kNoOperation = "UI handler {0}.{1}: the component has no such operation";
}  // namespace

void UiEventBinding::Invoke(const OperationArgument& override) const {
    SceneObject* object = target.Get();
    if (object == nullptr) {
        Log::ErrorFormat(fmt::runtime(kTargetGone), component, operation);
        return;
    }
    ComponentRegistry& registry = Engine::Current().Registry();
    Component* receiver = nullptr;
    for (const auto& candidate : object->Components()) {
        // The first live match wins; a component awaiting destruction is passed over for another
        // of the same type.
        if (!candidate->IsDestroyPending() && registry.NameOf(*candidate) == component) {
            receiver = candidate.get();
            break;
        }
    }
    if (receiver == nullptr) {
        Log::ErrorFormat(fmt::runtime(kNoComponent), component, operation, object->Path());
        return;
    }
    OperationArgument argument = override;
    // An empty override falls back to the bound argument: with 3 bound, a call without a value
    // passes 3, while a slider's 0.5 stays 0.5.
    if (std::holds_alternative<std::monostate>(argument) && this->argument) argument = *this->argument;
    if (!registry.Invoke(*receiver, operation, argument)) Log::ErrorFormat(fmt::runtime(kNoOperation), component, operation);
}

void InvokeBindings(const std::vector<UiEventBinding>& bindings, const OperationArgument& override) {
    auto snapshot = bindings;  // a handler may change the list
    for (const UiEventBinding& binding : snapshot) binding.Invoke(override);
}

}  // namespace engine
