/*
 * Gathers the end of a run from whatever scene objects can be found, then prints it as one line of
 * fixed shape. Each lookup may fail on its own and leaves that field's default, so a run that ends
 * outside the game still gives a full line.
 */
#include "game/debug/FinalState.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/engine/Engine.h"
#include "engine/physics/RigidBody.h"
#include "game/data/StandardSaveData.h"
#include "game/ingame/CarUserControl.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/InGameUI.h"

namespace game {

namespace {

// Rounded as printed, and without a minus sign on zero, so two runs that print the same
// number print the same text.
double Rounded(float value, int decimals) {
    // Halves round away from zero. For -0.04 at one decimal, -0.4 rounds to -0, and adding 0.0
    // turns that into plain 0, so "0.0" is printed instead of "-0.0".
    double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale + 0.0;
}

}  // namespace

FinalState FinalState::Capture(engine::Engine& engine) {
    FinalState final;
    const engine::SceneManager& scenes = engine.Scenes();
    if (auto* manager = scenes.FindFirst<InGameManager>(); manager != nullptr && manager->IsBegin()) {
        final.state = std::string(engine::EnumName(manager->CurrentState()));
    }
    // Read from the save data, so it is filled in even when no in-game manager exists.
    final.stage = StandardSaveData::LoadStageId();
    if (auto* ui = scenes.FindFirst<InGameUI>()) final.wheelDegrees = ui->CurrentAngle();
    if (auto* car = scenes.FindFirst<CarUserControl>()) {
        final.carPositionWorld = car->Node().Position();
        // A car without a rigid body keeps its position and reports a speed of 0.
        if (auto* body = car->Owner().GetComponent<engine::RigidBody>()) {
            final.carSpeedMetresPerSecond = glm::length(body->Velocity());
        }
    }
    return final;
}

std::string FinalState::Describe() const {
    std::string wheel = wheelDegrees ? fmt::format("{:.1f}", Rounded(*wheelDegrees, 1)) : kNone;
    // The speed is not optional itself, so the car's position decides whether both are printed.
    std::string car = kNone;
    std::string speed = kNone;
    if (carPositionWorld) {
        const glm::vec3& p = *carPositionWorld;
        car = fmt::format("{:.2f},{:.2f},{:.2f}", Rounded(p.x, 2), Rounded(p.y, 2), Rounded(p.z, 2));
        speed = fmt::format("{:.2f}", Rounded(carSpeedMetresPerSecond, 2));
    }
    return fmt::format("final state={} stage={} wheel={} car={} speed={}", state, stage, wheel, car, speed);
}

}  // namespace game
