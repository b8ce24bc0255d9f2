#pragma once

// The game uses the engine's callback list everywhere a list of handlers without arguments is kept.
#include "engine/core/CallbackList.h"

namespace game {
using CallbackList = engine::CallbackList;
}  // namespace game
