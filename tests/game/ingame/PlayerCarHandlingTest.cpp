// The shipped car template with the shipped drive values, on a flat plane: how it answers the wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/content/ContentLoader.h"
#include "engine/engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/scene/SceneObject.h"
#include "game/GameTypes.h"
#include "game/ingame/Global.h"

namespace {

// Puts the car on level ground, brings it to speed and measures a turn frame by frame. The limits
// in the tests apply to the shipped content, so an edit to the car template or the drive values
// can fail them without any code change.
class PlayerCarOnAPlane : public ::testing::Test {
protected:
    PlayerCarOnAPlane() : e(Options()) {
        game::RegisterGameTypes(e);
        engine::ObjectTemplate holder(
            engine::ContentLoader::Parse(
                R"({"name": "Global", "components": [{"type": "Global", "m_globalParam": "Param/GlobalParam"}]})", "t"),
            "t");
        // The Global object has to exist before Drive() reads the drive values through
        // Global::Param().
        e.Instantiate(holder);
        engine::SceneObject* plane = e.CreateObject("Plane");
        // The box is 1 m thick, so a centre at -0.5 puts its top at y = 0. Its 1000 m sides leave
        // room for the run-up and the turn.
        plane->Node().SetLocalPosition({0, -0.5f, 0});
        plane->AddComponent<engine::BoxCollider>()->SetSize({1000, 1, 1000});
        car = e.Instantiate("PlayerCar");
        car->Node().SetLocalPosition({0, 0.05f, 0});
        vehicle = car->GetComponent<engine::WheeledVehicle>();
        // Lets the car drop the last 0.05 m and come to rest on its wheels before it is driven.
        RunSeconds(1.0);
    }
    static engine::EngineOptions Options() {
        engine::EngineOptions options;
        options.assetsRoot = ROADWHEEL_ASSETS_DIR;
        return options;
    }
    void RunSeconds(double seconds) {
        // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so a product
        // just below a whole number does not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) e.RunFrame();
    }
    // The wheel held with the drive triple, as the game writes it while the wheel is touched.
    void Drive(float steering) {
        const game::DriveParam& d = game::Global::Param()->Drive;
        // Sent once per change, not per frame: the vehicle goes on acting on the last values it
        // was given.
        vehicle->Move(steering, d.m_driveAccel, d.m_driveFootBrake, d.m_driveHandBrake);
    }
    float HeadingRadians() const {
        glm::vec3 f = car->Node().Forward();
        // With x before z the angle is 0 along +z and grows towards +x.
        return std::atan2(f.x, f.z);
    }
    // Rounding can push the up vector's y slightly past 1, where acos would return NaN.
    float TiltDegrees() const { return glm::degrees(std::acos(std::clamp(car->Node().Up().y, -1.0f, 1.0f))); }

    // Collects the worst values seen during a turn, so a brief wheel lift or slide counts even if
    // the car recovers. The defaults are the starting points for those minimum and maximum
    // searches.
    struct Turn {
        float speed = 0.0f;  // m/s when the wheel is turned
        float largestTiltDegrees = 0.0f;
        int fewestWheelsOnGround = 4;
        float turnedDegrees = 0.0f;       // heading change over the whole turn
        float radius = 0.0f;              // m, over the last seconds of the turn
        float largestSlipDegrees = 0.0f;  // between the heading and the way the car moves

        // Lets SCOPED_TRACE print all the measurements beside a failed limit.
        friend std::ostream& operator<<(std::ostream& out, const Turn& t) {
            return out << "at " << t.speed << " m/s: tilt " << t.largestTiltDegrees << " deg, wheels down "
                       << t.fewestWheelsOnGround << ", turned " << t.turnedDegrees << " deg, radius " << t.radius
                       << " m, slip " << t.largestSlipDegrees << " deg";
        }
    };
    // Full speed straight ahead, then the wheel turned for seconds.
    Turn TurnAtFullSpeed(float steering, double seconds) {
        Drive(0.0f);
        RunSeconds(10.0);
        Turn turn;
        // Taken before the wheel is turned, since the turn itself can slow the car.
        turn.speed = vehicle->ForwardSpeed();
        Drive(steering);
        float heading = HeadingRadians(), turned = 0.0f, lateTurned = 0.0f, lateDistance = 0.0f;
        glm::vec3 position = car->Node().Position();
        const int frames = static_cast<int>(seconds * 60.0);
        for (int frame = 0; frame < frames; ++frame) {
            e.RunFrame();
            float now = HeadingRadians();
            // Wraps the change to the shorter way round. Going from 3.1 to -3.1 rad is a raw -6.2
            // but really about +0.08. Adding up wrapped steps lets the total pass 180 degrees.
            float step = std::remainder(now - heading, 2.0f * glm::pi<float>());
            heading = now;
            turned += step;
            glm::vec3 moved = car->Node().Position() - position;
            position = car->Node().Position();
            // The radius uses just the second half, frames 120 to 239 of a 4 s turn, so the entry
            // into the curve does not distort it.
            if (frame >= frames / 2) {
                lateTurned += step;
                lateDistance += glm::length(glm::vec2(moved.x, moved.z));
            }
            turn.largestTiltDegrees = std::max(turn.largestTiltDegrees, TiltDegrees());
            turn.fewestWheelsOnGround = std::min(turn.fewestWheelsOnGround, vehicle->WheelsOnGround());
            glm::vec3 f = car->Node().Forward();
            // The angle between the frame's movement over the ground and the nose, wrapped like
            // the heading step so that directions either side of 180 degrees compare correctly.
            float slip =
                std::abs(std::remainder(std::atan2(moved.x, moved.z) - std::atan2(f.x, f.z), 2.0f * glm::pi<float>()));
            turn.largestSlipDegrees = std::max(turn.largestSlipDegrees, glm::degrees(slip));
        }
        turn.turnedDegrees = glm::degrees(turned);
        // Arc length divided by angle: 40 m over 0.8 rad is 50 m. The lower bound avoids dividing
        // by zero when the car ran straight, and then gives a huge radius.
        turn.radius = lateDistance / std::max(std::abs(lateTurned), 1e-6f);
        return turn;
    }

    engine::Engine e;
    engine::SceneObject* car = nullptr;
    engine::WheeledVehicle* vehicle = nullptr;
};

TEST_F(PlayerCarOnAPlane, FullLockAtFullSpeedTurnsWithoutRollingOverOrSpinning) {
    Turn turn = TurnAtFullSpeed(1.0f, 4.0);
    SCOPED_TRACE(testing::Message() << turn);
    EXPECT_GT(turn.speed, 15.0f);
    EXPECT_LT(turn.largestTiltDegrees, 5.0f);
    EXPECT_EQ(turn.fewestWheelsOnGround, 4);
    EXPECT_LT(turn.largestSlipDegrees, 15.0f);
    // Guards against passing by hardly turning at all, which would satisfy the tilt and slip
    // limits. The sign is dropped because the side does not matter here.
    EXPECT_GT(std::abs(turn.turnedDegrees), 90.0f);
    EXPECT_GT(car->Node().Up().y, 0.99f);
}

TEST_F(PlayerCarOnAPlane, AQuarterLockAtFullSpeedMakesAGentleCurve) {
    Turn turn = TurnAtFullSpeed(0.25f, 4.0);
    SCOPED_TRACE(testing::Message() << turn);
    EXPECT_GT(turn.speed, 15.0f);
    EXPECT_LT(turn.largestTiltDegrees, 3.0f);
    EXPECT_EQ(turn.fewestWheelsOnGround, 4);
    EXPECT_LT(turn.largestSlipDegrees, 5.0f);
    // At 15 m/s a 50 m circle would mean about 60 m of arc in 4 s, or roughly 69 degrees.
    EXPECT_GT(turn.radius, 50.0f);
    EXPECT_GT(car->Node().Up().y, 0.99f);
}

}  // namespace
