#pragma once

#include "engine/scene/Component.h"

namespace game {

// A volume the car must not enter: a collider tagged "Player" entering it is a miss.
class DeadZone : public engine::Component {
public:
    static constexpr const char* kPlayerTag = "Player";

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
