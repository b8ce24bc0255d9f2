#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace game {

// What a run ended with, for the trace's last line: the in-game flow state, the saved stage,
// the steering wheel's angle and the car. Taken before the engine shuts down.
struct FinalState {
    static constexpr const char* kNone = "none";

    std::string state = kNone;          // the flow state's name; "none" before the flow began
    int stage = 0;                      // the saved stage number
    std::optional<float> wheelDegrees;  // summed wheel angle, counter-clockwise positive
    std::optional<glm::vec3> carPositionWorld;
    float carSpeedMetresPerSecond = 0.0f;

    static FinalState Capture(engine::Engine& engine);
    // "final state=Result stage=2 wheel=0.0 car=1.25,0.50,130.75 speed=0.00"; a missing wheel or
    // car prints "none" (and the speed then with it: "car=none speed=none").
    std::string Describe() const;
};

}  // namespace game
