#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldCodec.h"
#include "engine/core/Handle.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

// A handler bound in content: an operation of a component on some object.
//   {"target": "Path/To/Object", "component": "TypeName", "operation": "OnClickStart", "argument": 3}
// argument is optional; without it the operation is called with no argument (an int
// operation then gets 0).
struct UiEventBinding {
    Handle<SceneObject> target;
    std::string component;
    std::string operation;
    std::optional<int> argument;

    static void Describe(FieldTable<UiEventBinding>& table) {
        table.Field("target", &UiEventBinding::target)
            .Field("component", &UiEventBinding::component)
            .Field("operation", &UiEventBinding::operation)
            .Custom("argument", [](UiEventBinding& binding, const Json& json, LoadContext& context) {
                int value = 0;
                ReadField(json, value, context);
                binding.argument = value;
            });
    }

    // Calls the operation with the bound argument (or with override when given, as sliders
    // pass their value). A missing target, component or operation is logged as an error.
    void Invoke(const OperationArgument& override = std::monostate{}) const;
};

// Calls every binding in order.
void InvokeBindings(const std::vector<UiEventBinding>& bindings, const OperationArgument& override = std::monostate{});

}  // namespace engine
