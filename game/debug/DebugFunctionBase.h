#pragma once

#include "engine/scene/Component.h"

namespace game {

// The base of the debug panel's functions, one component per button or slider. Initialize is
// the set-up hook the panel's manager calls once when the panel is kept.
class DebugFunctionBase : public engine::Component {
public:
    virtual void Initialize() {}
};

}  // namespace game
