#pragma once

#include <array>
#include <string_view>
#include <type_traits>

namespace engine {

// The declared values of an enumeration, in declaration order, with their names.
// C++ cannot list an enum's values; each enum that needs it specialises this:
//
//     template <> struct EnumTraits<Gear> {
//         static constexpr std::array values{Gear::Drive, Gear::Reverse};
//         static constexpr std::array<std::string_view, 2> names{"Drive", "Reverse"};
//     };
template <typename E>
struct EnumTraits;

template <typename E>
concept ListedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::values;
    EnumTraits<E>::names;
};

template <ListedEnum E>
constexpr std::string_view EnumName(E value) {
    const auto& values = EnumTraits<E>::values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == value) return EnumTraits<E>::names[i];
    }
    return {};
}

}  // namespace engine
