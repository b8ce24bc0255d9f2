#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

#include <memory>
#include <string>

namespace testsupport {

// A controller from JSON text; the test fails on a content error.
inline std::shared_ptr<engine::AnimatorController> ControllerFromJson(const std::string& text) {
    engine::LoadContext context{"test", "", "", "", {}, nullptr};
    return engine::AnimatorController::Parse(engine::Json::parse(text), context);
}

// Layer 0 with a one-second state "A" moving x from 0 to 100, a looping one-second state
// "Loop" and a two-second state "B".
inline const char* kTwoStateController = R"({"layers": [{"states": [
    {"name": "A", "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [100, 0, 0]}]}]},
    {"name": "Loop", "loop": true, "length": 1},
    {"name": "B", "length": 2}]}]})";

}  // namespace testsupport
