#pragma once

#include "engine/scene/Component.h"

namespace game {

// The finish volume: a collider tagged "Player" entering it clears the stage.
class Goal : public engine::Component {
public:
    static constexpr const char* kPlayerTag = "Player";

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
