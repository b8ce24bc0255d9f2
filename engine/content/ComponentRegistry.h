#pragma once

#include "engine/content/FieldCodec.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>

namespace engine {

// The argument an operation bound in content is called with (a button's int, an
// animation event's int, float or string).
using OperationArgument = std::variant<std::monostate, int, float, std::string>;

// What a component type tells the registry: its fields (FieldTable) and the operations
// that content may bind to (button clicks, animation events).
template <typename T>
class ComponentDescriptor : public FieldTable<T> {
public:
    using Invoker = std::function<void(T&, const OperationArgument&)>;

    ComponentDescriptor& Operation(const std::string& name, void (T::*operation)()) {
        m_operations[name] = [operation](T& target, const OperationArgument&) { (target.*operation)(); };
        return *this;
    }
    ComponentDescriptor& Operation(const std::string& name, void (T::*operation)(int)) {
        m_operations[name] = [operation](T& target, const OperationArgument& argument) {
            const int* value = std::get_if<int>(&argument);
            (target.*operation)(value ? *value : 0);
        };
        return *this;
    }
    ComponentDescriptor& Operation(const std::string& name, void (T::*operation)(float)) {
        m_operations[name] = [operation](T& target, const OperationArgument& argument) {
            const float* value = std::get_if<float>(&argument);
            (target.*operation)(value ? *value : 0.0f);
        };
        return *this;
    }
    ComponentDescriptor& Operation(const std::string& name, void (T::*operation)(const std::string&)) {
        m_operations[name] = [operation](T& target, const OperationArgument& argument) {
            const std::string* value = std::get_if<std::string>(&argument);
            (target.*operation)(value ? *value : std::string());
        };
        return *this;
    }
    template <typename Member>
    ComponentDescriptor& Field(const std::string& name, Member T::*member) {
        FieldTable<T>::Field(name, member);
        return *this;
    }
    const std::map<std::string, Invoker>& Operations() const { return m_operations; }

private:
    std::map<std::string, Invoker> m_operations;
};

template <typename T>
concept DescribedComponent = requires(ComponentDescriptor<T>& descriptor) { T::Describe(descriptor); };

// One registered component type, type-erased.
struct ComponentType {
    using FieldReader = std::function<void(Component&, const Json&, LoadContext&)>;
    using OperationInvoker = std::function<void(Component&, const OperationArgument&)>;

    std::string name;
    std::function<std::unique_ptr<Component>()> factory;
    std::map<std::string, FieldReader> fields;
    std::map<std::string, OperationInvoker> operations;
};

// Every component type by name: what the loader and the content validator use to make
// components and set their editor-set fields.
class ComponentRegistry {
public:
    template <typename T>
    void Register(const std::string& name) {
        ComponentType type;
        type.name = name;
        type.factory = [] { return Component::Make<T>(); };
        if constexpr (DescribedComponent<T>) {
            ComponentDescriptor<T> descriptor;
            T::Describe(descriptor);
            for (const auto& [field, reader] : descriptor.Readers()) {
                type.fields[field] = [reader](Component& component, const Json& json, LoadContext& context) {
                    reader(static_cast<T&>(component), json, context);
                };
            }
            for (const auto& [operation, invoker] : descriptor.Operations()) {
                type.operations[operation] = [invoker](Component& component, const OperationArgument& argument) {
                    invoker(static_cast<T&>(component), argument);
                };
            }
        }
        m_byType[std::type_index(typeid(T))] = name;
        m_types[name] = std::move(type);
        ++m_revision;
    }
    // Moves on with every registration, so that digested content can tell it is out of date.
    std::uint64_t Revision() const { return m_revision; }

    const ComponentType* Find(const std::string& name) const;
    // The registered name of a component's dynamic type, or empty.
    std::string NameOf(const Component& component) const;
    // Calls an operation bound in content; false (and nothing happens) when the type has none of that name.
    bool Invoke(Component& component, const std::string& operation, const OperationArgument& argument) const;
    std::vector<std::string> TypeNames() const;

private:
    std::map<std::string, ComponentType> m_types;
    std::map<std::type_index, std::string> m_byType;
    std::uint64_t m_revision = 0;
};

}  // namespace engine
