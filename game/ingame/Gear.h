#pragma once

#include "engine/core/EnumTraits.h"

namespace game {

// The gear the driving HUD's gear button selects.
enum class Gear { Drive, Reverse };

}  // namespace game

template <>
struct engine::EnumTraits<game::Gear> {
    static constexpr std::array values{game::Gear::Drive, game::Gear::Reverse};
    static constexpr std::array<std::string_view, 2> names{"Drive", "Reverse"};
};
