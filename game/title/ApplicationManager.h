#pragma once

#include "engine/scene/Component.h"

namespace game {

// Records the local time of an orderly quit (the quit dialog, the window closed, a termination
// request). Nothing is saved at pause.
class ApplicationManager : public engine::Component {
public:
    void OnApplicationQuit() override;
};

}  // namespace game
