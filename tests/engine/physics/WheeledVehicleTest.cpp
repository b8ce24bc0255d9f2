/*
 * Drives a simulated car through the physics engine and checks where it ends up, how fast it goes
 * and which forces act on it. Many tests build a VehicleWorld, which lays a road, sets a car on it
 * and lets it settle; they then give input with Move, run frames for a set time and read the
 * result. Move takes steering, accelerator, foot brake and hand brake in that order, and its
 * values stay in force until the next call. Tests that compare two runs for exact equality rely on
 * the simulation repeating itself in a fresh engine.
 */
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/PhysicsScene.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace testsupport;

// The y part is the cosine of the car's tilt: 1 is upright, and 0.999 allows about 2.6 degrees.
glm::vec3 Up(const CarParts& car) { return car.root->Node().Up(); }

// A car on a long flat road (or a slope of the given degrees, descending along +Z), settled.
class VehicleWorld {
public:
    // The road is 1 thick and centred at y = -0.5, so its flat top lies at y = 0. It tilts about
    // that centre, which lifts the top under the car by less than 0.01 even at 10 degrees, still
    // below the car's starting height of 0.05.
    explicit VehicleWorld(float slopeDegrees = 0.0f, float yawDegrees = 0.0f) : e(MakeEngine(assets)) {
        AddStaticBox(*e, "Road", {0, -0.5f, 0}, {400, 1, 400}, {slopeDegrees, 0, 0});
        car = AddCar(*e, {0, 0.05f, 0}, yawDegrees);
        car.root->Node().SetLocalEulerDegrees({slopeDegrees, yawDegrees, 0});
        // The car drops onto its suspension during this second. The start is taken only
        // afterwards, so Moved leaves the settling out.
        RunSeconds(*e, 1.0);
        start = car.root->Node().Position();
    }
    glm::vec3 Moved() const { return car.root->Node().Position() - start; }
    // Displacement along the car's starting heading.
    float MovedForward() const { return glm::dot(Moved(), heading); }

    // Declared before the engine because MakeEngine uses it in the constructor's initialiser list;
    // members are destroyed in reverse, so it also outlives the engine.
    TempAssets assets;
    std::unique_ptr<engine::Engine> e;
    CarParts car;
    glm::vec3 start{0.0f};
    // Not derived from yawDegrees: a test that turns the car and reads MovedForward must set this
    // itself.
    glm::vec3 heading{0, 0, 1};
};

TEST(WheeledVehicle, SettlesOnItsFourWheelsAndStaysStillOnFlatGround) {
    VehicleWorld world;
    EXPECT_EQ(world.car.vehicle->WheelsOnGround(), 4);
    RunSeconds(*world.e, 10.0);
    EXPECT_LT(glm::length(world.Moved()), 0.002f) << "creeps on flat ground";
    EXPECT_GT(Up(world.car).y, 0.999f);
}

TEST(WheeledVehicle, AcceleratorMovesItForward) {
    VehicleWorld world;
    world.car.vehicle->Move(0, 0.2f, 0, 0);
    RunSeconds(*world.e, 2.0);
    EXPECT_GT(world.MovedForward(), 2.0f);
    EXPECT_LT(std::abs(world.Moved().x), 0.05f) << "drifts sideways";
    EXPECT_GT(world.car.vehicle->ForwardSpeed(), 2.0f);
}

// Both runs must end at exactly the same position, so even a brief touch of the brake in the first
// one would show.
TEST(WheeledVehicle, DriveTripleWithPositiveFootBrakeOnlyAccelerates) {
    // The default drive triple: its positive foot brake is clamped away. One engine at a time.
    glm::vec3 end[2];
    const float footBrakes[2] = {0.2f, 0.0f};
    for (int run = 0; run < 2; ++run) {
        VehicleWorld world;
        world.car.vehicle->Move(0, 0.2f, footBrakes[run], 0);
        RunSeconds(*world.e, 2.0);
        EXPECT_FLOAT_EQ(world.car.vehicle->FootBrake(), 0.0f);
        end[run] = world.car.root->Node().Position();
    }
    EXPECT_EQ(end[0], end[1]);
}

TEST(WheeledVehicle, DefaultBrakeTripleLeavesItCoasting) {
    VehicleWorld world;
    world.car.vehicle->Move(0, 0.5f, 0, 0);
    RunSeconds(*world.e, 2.0);
    // The car must be well under way first, or the ratio below would say little. From a speed of
    // 6, for example, it must still do more than 5.4 a second later.
    float speedBefore = world.car.vehicle->ForwardSpeed();
    ASSERT_GT(speedBefore, 5.0f);
    world.car.vehicle->Move(0, 0, 0, -0.3f);  // accelerator 0, foot brake 0, hand brake -0.3 -> 0
    RunSeconds(*world.e, 1.0);
    EXPECT_FLOAT_EQ(world.car.vehicle->HandBrake(), 0.0f);
    EXPECT_FLOAT_EQ(world.car.vehicle->AppliedMotorForce(), 0.0f);
    EXPECT_FLOAT_EQ(world.car.vehicle->AppliedBrakeForce(), 0.0f);
    float speedAfter = world.car.vehicle->ForwardSpeed();
    EXPECT_LT(speedAfter, speedBefore);
    EXPECT_GT(speedAfter, 0.9f * speedBefore) << "slows like a braked car, not a coasting one";
}

TEST(WheeledVehicle, ReverseTripleFromStandstillMovesItBackwards) {
    VehicleWorld world;
    // The negative accelerator is clamped to 0, so it is the foot brake of -0.2 that drives the
    // car backwards.
    world.car.vehicle->Move(0, -0.2f, -0.2f, 0);
    RunSeconds(*world.e, 2.0);
    EXPECT_LT(world.MovedForward(), -1.0f);
    EXPECT_LT(world.car.vehicle->ForwardSpeed(), -1.0f);
    EXPECT_LT(world.car.vehicle->AppliedMotorForce(), 0.0f);
}

// The same foot brake input has two effects, chosen by how the car is moving: braking with no
// motor force while it rolls forward, then reverse drive once it has stopped. The early check
// catches the first and the check after four seconds the second.
TEST(WheeledVehicle, FootBrakeBrakesWhileRollingForwardThenReverses) {
    VehicleWorld world;
    world.car.vehicle->Move(0, 0.5f, 0, 0);
    RunSeconds(*world.e, 2.0);
    ASSERT_GT(world.car.vehicle->ForwardSpeed(), 5.0f);
    world.car.vehicle->Move(0, 0, -1.0f, 0);
    world.e->RunFrame();
    world.e->RunFrame();
    EXPECT_GT(world.car.vehicle->AppliedBrakeForce(), 0.0f);
    EXPECT_FLOAT_EQ(world.car.vehicle->AppliedMotorForce(), 0.0f);
    RunSeconds(*world.e, 4.0);
    EXPECT_LT(world.car.vehicle->ForwardSpeed(), -1.0f) << "once stopped, the foot brake drives backwards";
}

TEST(WheeledVehicle, NegativeSteeringTurnsLeft) {
    VehicleWorld world;
    world.car.vehicle->Move(-1.0f, 0.2f, 0, 0);
    RunSeconds(*world.e, 2.0);
    EXPECT_LT(world.Moved().x, -0.5f);
    // Heading turned towards -X.
    EXPECT_LT(world.car.root->Node().Forward().x, -0.2f);
}

TEST(WheeledVehicle, PositiveSteeringTurnsRight) {
    VehicleWorld world;
    world.car.vehicle->Move(1.0f, 0.2f, 0, 0);
    RunSeconds(*world.e, 2.0);
    EXPECT_GT(world.Moved().x, 0.5f);
}

// Full steering is 30 degrees, scaled by 1 / (1 + (speed / fadeSpeed)^2). With a fade speed of 10
// and a speed of 5, the share is 1 / 1.25 = 0.8, so full steering gives 24 degrees. A fade speed
// of 0 turns the fading off.
TEST(WheeledVehicle, TheSteeringAngleFadesWithTheSquareOfTheSpeed) {
    struct Case {
        float fadeSpeed, accelerator, steering;
    };
    const Case cases[] = {
        {0.0f, 0.5f, 1.0f}, {10.0f, 0.0f, 1.0f}, {10.0f, 0.5f, 1.0f}, {10.0f, 1.0f, -0.25f}, {4.0f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fade speed " << c.fadeSpeed << ", accelerator " << c.accelerator);
        VehicleWorld world;
        world.car.vehicle->GetTuning().steeringFadeSpeed = c.fadeSpeed;
        world.car.vehicle->Move(0, c.accelerator, 0, 0);
        RunSeconds(*world.e, 2.0);
        world.car.vehicle->Move(c.steering, c.accelerator, 0, 0);
        // Read before the step, since the step itself changes the speed and the expected angle
        // would then come from the wrong one.
        float speed = world.car.vehicle->ForwardSpeed();
        engine::PhysicsSystem::Find()->Step(0.02f);  // the angle is set from the speed before the step
        // The test for a positive fade speed also keeps the division away from zero.
        float share = c.fadeSpeed > 0.0f ? 1.0f / (1.0f + (speed / c.fadeSpeed) * (speed / c.fadeSpeed)) : 1.0f;
        float expected = glm::radians(30.0f * c.steering) * share;
        // Bullet reports the angle in radians, hence the conversion above. The tolerance is 1% of
        // the expected angle, so it shrinks along with small angles.
        EXPECT_NEAR(world.car.vehicle->BulletVehicle()->getSteeringValue(0), expected, 0.01f * std::abs(expected));
        EXPECT_NEAR(world.car.vehicle->BulletVehicle()->getSteeringValue(1), expected, 0.01f * std::abs(expected));
    }
}

TEST(WheeledVehicle, HandBrakeStopsIt) {
    VehicleWorld world;
    world.car.vehicle->Move(0, 0.5f, 0, 0);
    RunSeconds(*world.e, 2.0);
    ASSERT_GT(world.car.vehicle->ForwardSpeed(), 5.0f);
    world.car.vehicle->Move(0, 0.5f, 0, 1.0f);  // the hand brake wins over the accelerator
    RunSeconds(*world.e, 3.0);
    EXPECT_LT(std::abs(world.car.vehicle->ForwardSpeed()), 0.05f);
    // A low speed at one instant could still hide a slow creep, so the position is compared over a
    // further second.
    glm::vec3 stopped = world.car.root->Node().Position();
    RunSeconds(*world.e, 1.0);
    EXPECT_LT(glm::length(world.car.root->Node().Position() - stopped), 0.01f);
}

// Move is called once only. The speed has to go on rising in the second half, which shows that the
// input is kept rather than used up by the first step.
TEST(WheeledVehicle, ADriveCallFollowedByNoneKeepsActing) {
    VehicleWorld world;
    world.car.vehicle->Move(0, 0.2f, 0, 0);
    RunSeconds(*world.e, 1.0);
    float early = world.car.vehicle->ForwardSpeed();
    RunSeconds(*world.e, 1.0);
    EXPECT_GT(world.car.vehicle->ForwardSpeed(), early + 1.0f);
    EXPECT_FLOAT_EQ(world.car.vehicle->Accelerator(), 0.2f);
}

struct ClampCase {
    const char* name;
    float beyond[4];  // steering, accelerator, foot brake, hand brake
    float clamped[4];
};

// Each case is driven twice, once with values outside the ranges and once with the limits they
// should be cut to. Comparing final positions tests what the car does, not just what it reports.
class VehicleClamps : public ::testing::TestWithParam<ClampCase> {};

TEST_P(VehicleClamps, ValuesBeyondTheRangesActLikeTheirLimits) {
    const ClampCase& c = GetParam();
    glm::vec3 end[2];
    for (int run = 0; run < 2; ++run) {
        VehicleWorld world;
        const float* v = run == 0 ? c.beyond : c.clamped;
        world.car.vehicle->Move(0, 0.5f, 0, 0);  // rolling, so brakes and steering show
        RunSeconds(*world.e, 1.0);
        world.car.vehicle->Move(v[0], v[1], v[2], v[3]);
        RunSeconds(*world.e, 1.5);
        end[run] = world.car.root->Node().Position();
    }
    EXPECT_EQ(end[0], end[1]);
}

// The case name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Table, VehicleClamps,
    ::testing::Values(ClampCase{"SteeringAbove1", {3, 0.2f, 0, 0}, {1, 0.2f, 0, 0}},
                      ClampCase{"SteeringBelowMinus1", {-7, 0.2f, 0, 0}, {-1, 0.2f, 0, 0}},
                      ClampCase{"AcceleratorAbove1", {0, 4, 0, 0}, {0, 1, 0, 0}},
                      ClampCase{"NegativeAccelerator", {0, -0.5f, 0, 0}, {0, 0, 0, 0}},
                      ClampCase{"FootBrakeBelowMinus1", {0, 0, -3, 0}, {0, 0, -1, 0}},
                      ClampCase{"PositiveFootBrake", {0, 0, 0.8f, 0}, {0, 0, 0, 0}},
                      ClampCase{"HandBrakeAbove1", {0, 0, 0, 5}, {0, 0, 0, 1}},
                      ClampCase{"NegativeHandBrake", {0, 0, 0, -0.3f}, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

struct SlopeCase {
    float degrees;
    float yaw;  // 0: facing downhill, 90: across the slope
};

class VehicleOnSlope : public ::testing::TestWithParam<SlopeCase> {};

// The hand brake of -0.3 is clamped to 0, so the car has to hold itself on the slope with no brake
// input.
TEST_P(VehicleOnSlope, StaysStillAtRestWithoutCreepingOrShaking) {
    VehicleWorld world(GetParam().degrees, GetParam().yaw);
    world.car.vehicle->Move(0, 0, 0, -0.3f);  // the brake triple: no input at all
    glm::quat rotation = world.car.root->Node().Rotation();
    RunSeconds(*world.e, 10.0);
    EXPECT_LT(glm::length(world.Moved()), 0.005f) << "creeps";
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation. The dot product is the cosine of half the turn, so 0.99999 allows about half a
    // degree.
    EXPECT_GT(std::abs(glm::dot(rotation, world.car.root->Node().Rotation())), 0.99999f) << "turns or shakes";
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleOnSlope,
                         ::testing::Values(SlopeCase{3, 0}, SlopeCase{3, 90}, SlopeCase{6, 0}, SlopeCase{6, 90},
                                           SlopeCase{10, 0}, SlopeCase{10, 45}));

// Each half has its own scope, so the first engine is gone before the second is made. Both set the
// heading to -Z, since VehicleWorld leaves it at +Z. Going 1.5 along a 6 degree slope climbs about
// 0.16, which the height check of 0.1 leaves room for.
TEST(WheeledVehicle, DrivesUpASlopeAndBacksDownIt) {
    // Facing uphill on a 6 degree slope (the slope descends along +Z; the car faces -Z).
    {
        VehicleWorld world(6.0f, 180.0f);
        world.heading = glm::vec3(0, 0, -1);
        world.car.vehicle->Move(0, 0.2f, 0, 0);
        RunSeconds(*world.e, 3.0);
        EXPECT_GT(world.MovedForward(), 1.5f);
        EXPECT_GT(world.Moved().y, 0.1f);
    }
    {
        VehicleWorld back(6.0f, 180.0f);
        back.heading = glm::vec3(0, 0, -1);
        back.car.vehicle->Move(0, -0.2f, -0.2f, 0);
        RunSeconds(*back.e, 2.0);
        EXPECT_LT(back.MovedForward(), -1.0f);
    }
}

TEST(WheeledVehicle, JumpsARampAtFullSpeedAndLandsOnItsWheels) {
    TempAssets assets;
    auto e = MakeEngine(assets);
    AddStaticBox(*e, "Road", {0, -0.5f, 0}, {400, 1, 400});
    // Pitched by -15 degrees the ramp rises along +Z. The near edge of its top lies about 0.55
    // below the road surface, so the wheels meet no step, and the far edge stands about 1.5 above
    // it.
    AddStaticBox(*e, "Ramp", {0, 0, 30}, {6, 1, 8}, {-15, 0, 0});
    CarParts car = AddCar(*e, {0, 0.05f, 0});
    RunSeconds(*e, 0.5);
    car.vehicle->Move(0, 1.0f, 0, 0);
    bool airborne = false;
    for (int i = 0; i < 60 * 6; ++i) {
        e->RunFrame();
        // Remembered frame by frame, because the state at the end only shows that the car has
        // landed.
        if (car.vehicle->WheelsOnGround() == 0) airborne = true;
    }
    EXPECT_TRUE(airborne) << "the ramp should launch the car";
    EXPECT_EQ(car.vehicle->WheelsOnGround(), 4);
    EXPECT_GT(Up(car).y, 0.99f);
    EXPECT_GT(car.vehicle->ForwardSpeed(), 10.0f);
}

TEST(WheeledVehicle, HardCorneringDoesNotRollItOver) {
    VehicleWorld world;
    world.car.vehicle->Move(0, 1.0f, 0, 0);
    RunSeconds(*world.e, 3.0);
    world.car.vehicle->Move(1.0f, 1.0f, 0, 0);
    // Keeps the worst tilt of the whole turn, so a car that tips and falls back still fails. 0.95
    // allows about 18 degrees.
    float lowestUp = 1.0f;
    for (int i = 0; i < 60 * 4; ++i) {
        world.e->RunFrame();
        lowestUp = std::min(lowestUp, Up(world.car).y);
    }
    EXPECT_GT(lowestUp, 0.95f);
    EXPECT_EQ(world.car.vehicle->WheelsOnGround(), 4);
}

TEST(WheeledVehicle, RecoversFromASmallDrop) {
    TempAssets assets;
    auto e = MakeEngine(assets);
    AddStaticBox(*e, "Road", {0, -0.5f, 0}, {400, 1, 400});
    CarParts car = AddCar(*e, {0, 1.0f, 0});
    car.root->Node().SetLocalEulerDegrees({3, 0, 4});  // a little askew
    RunSeconds(*e, 3.0);
    EXPECT_EQ(car.vehicle->WheelsOnGround(), 4);
    EXPECT_GT(Up(car).y, 0.999f);
    glm::vec3 settled = car.root->Node().Position();
    // The car's origin comes to rest slightly below the road surface at y = 0, somewhere between
    // -0.13 and -0.03.
    EXPECT_NEAR(settled.y, -0.08f, 0.05f);
    RunSeconds(*e, 2.0);
    EXPECT_LT(glm::length(car.root->Node().Position() - settled), 0.005f);
}

TEST(WheeledVehicle, WheelObjectsFollowSuspensionSteeringAndRolling) {
    VehicleWorld world;
    engine::SceneObject* frontLeft = world.car.root->Find("WheelFL");
    engine::SceneObject* rearLeft = world.car.root->Find("WheelRL");
    // Under the car's weight the suspension is compressed: the wheel sits higher in the car.
    EXPECT_GT(frontLeft->Node().LocalPosition().y, 0.3f);
    // Steered at a standstill, so the speed does not fade the angle and the wheel reaches the full
    // 30 degrees.
    world.car.vehicle->Move(-1.0f, 0, 0, 0);
    RunSeconds(*world.e, 0.2);
    // Undoing the car's rotation gives the wheel's direction as seen from the car, so the car's
    // own turning does not disturb the angle. Then atan2(x, z) is the yaw, negative to the left.
    glm::vec3 frontForward = glm::inverse(world.car.root->Node().Rotation()) * frontLeft->Node().Forward();
    EXPECT_NEAR(std::atan2(frontForward.x, frontForward.z), glm::radians(-30.0f), 0.01f);
    glm::vec3 rearForward = glm::inverse(world.car.root->Node().Rotation()) * rearLeft->Node().Forward();
    EXPECT_NEAR(rearForward.x, 0.0f, 1e-4f);
    world.car.vehicle->Move(0, 0.2f, 0, 0);
    RunSeconds(*world.e, 0.5);
    // Rolling turns the wheel about its axle and tips its up direction away from the car's.
    glm::vec3 rearUp = glm::inverse(world.car.root->Node().Rotation()) * rearLeft->Node().Up();
    EXPECT_LT(rearUp.y, 0.999f) << "the wheel rolls";
}

// Half a second of frames passes, so an error repeated on every update would push the count above
// 1.
TEST(WheeledVehicle, WithoutARigidBodyItReportsOnce) {
    TempAssets assets;
    auto e = MakeEngine(assets);
    engine::LogCapture log;
    engine::SceneObject* object = e->CreateObject("Cart");
    object->AddComponent<engine::WheeledVehicle>();
    RunSeconds(*e, 0.5);
    EXPECT_EQ(log.Count(engine::LogKind::Error, "WheeledVehicle on 'Cart' needs a RigidBody on its object"), 1);
}

}  // namespace
