#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

// dynamic_cast<T*> for components, asked once per concrete type: whether a concrete type is a
// T, and where its T part lies, never changes, so the answer is remembered by the type's
// identity and later look-ups are a short scan of pointers. Per thread, as scenes load on workers.
template <typename T, typename From>
T* ComponentCast(From* component) {
    struct Known {
        const std::type_info* type;
        bool isT;
        std::ptrdiff_t offset;  // of the T part from the component's address (may be negative)
    };
    thread_local std::vector<Known> known;
    if (component == nullptr) return nullptr;
    const std::type_info* type = &typeid(*component);
    auto* bytes = reinterpret_cast<char*>(const_cast<std::remove_const_t<From>*>(component));
    for (const Known& each : known) {
        if (each.type != type) continue;
        return !each.isT ? nullptr : reinterpret_cast<T*>(bytes + each.offset);
    }
    T* cast = dynamic_cast<T*>(component);
    std::ptrdiff_t offset = cast == nullptr ? 0 : reinterpret_cast<const char*>(cast) - bytes;
    known.push_back({type, cast != nullptr, offset});
    return cast;
}

}  // namespace engine
