/*
 * Looks up registered component types by name or by a component's dynamic type, and combines the
 * two to run an operation that content names as a string.
 */
#include "engine/content/ComponentRegistry.h"

namespace engine {

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : &it->second;
}

// The match is on the exact type: an unregistered class derived from a registered one gives an
// empty name.
std::string ComponentRegistry::NameOf(const Component& component) const {
    auto it = m_byType.find(std::type_index(typeid(component)));
    return it == m_byType.end() ? std::string() : it->second;
}

bool ComponentRegistry::Invoke(Component& component, const std::string& operation,
                               const OperationArgument& argument) const {
    const ComponentType* type = Find(NameOf(component));
    if (type == nullptr) return false;
    auto it = type->operations.find(operation);
    if (it == type->operations.end()) return false;
    // The invoker casts to the registered class without a check, which holds because the type was
    // found from this component's own dynamic type.
    it->second(component, argument);
    return true;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : m_types) names.push_back(name);
    return names;
}

}  // namespace engine
