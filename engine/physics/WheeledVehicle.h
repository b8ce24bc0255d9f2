#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <memory>
#include <vector>

class btRaycastVehicle;
class btRigidBody;
class btVehicleRaycaster;

namespace engine {

class PhysicsSystem;
class SceneObject;

// A four-wheeled car on the rigid body of its own object (a ray-cast vehicle: each wheel is a
// suspension ray). The wheels are child objects placed where the wheel centres are at rest;
// they are moved and turned to follow suspension, steering and rolling.
//
// Drive call, once per physics step or less often (the last values keep acting):
//   steering   -1..1: fraction of the maximum steering angle (fading with speed, see
//              Tuning::steeringFadeSpeed), negative turns left;
//   accelerator 0..1: drives forward with that fraction of the motor force;
//   foot brake -1..0: while the car rolls forward faster than the speed threshold and roughly in
//              its heading, brakes with that fraction of the brake force; otherwise drives
//              backwards with that fraction of the reverse force;
//   hand brake  0..1: above 0 brakes all four wheels (and cuts the motor).
// Values outside the ranges are clamped to them. With no drive asked for and the car nearly
// still on its wheels, a parking hold brakes the wheels so it does not creep.
class WheeledVehicle : public Component {
public:
    struct Tuning {
        float maxSteeringAngleDegrees = 30.0f;
        // m/s: at this forward speed a given steering turns the wheels half as far, and the angle
        // keeps falling with the square of the speed, so a lock that turns tightly when slow
        // asks for no more side grip than the tyres give at speed (0: no fade).
        float steeringFadeSpeed = 0.0f;
        float motorForce = 8000.0f;        // N at full accelerator, all wheels together
        float brakeForce = 12000.0f;       // N at full foot brake
        float reverseForce = 6000.0f;      // N at full reverse
        float handBrakeForce = 16000.0f;   // N at full hand brake
        float speedThreshold = 0.5f;       // m/s: slower than this the foot brake reverses
        float maxSpeed = 25.0f;            // m/s: the motor fades out towards this speed
        float wheelRadius = 0.3f;          // m
        float suspensionRestLength = 0.25f;  // m
        float suspensionStiffness = 30.0f;   // spring acceleration per metre of compression (1/s^2)
        float suspensionCompressionDamping = 4.4f;  // 1/s
        float suspensionRelaxationDamping = 5.0f;   // 1/s
        float maxSuspensionForce = 40000.0f;       // N per wheel
        float frictionSlip = 6.0f;         // tyre grip (friction coefficient)
        float rollInfluence = 0.05f;       // 0: side forces at the centre of mass (no roll), 1: at the ground
        float restSpeed = 0.3f;            // m/s: below this, with no drive, the parking hold acts
    };

    WheeledVehicle();
    ~WheeledVehicle() override;

    // The drive call (see the class comment).
    void Move(float steering, float accelerator, float footBrake, float handBrake);

    // The last values received, clamped.
    float Steering() const { return m_steering; }
    float Accelerator() const { return m_accelerator; }
    float FootBrake() const { return m_footBrake; }
    float HandBrake() const { return m_handBrake; }
    // Forward speed along the car's heading (m/s; negative when backing up).
    float ForwardSpeed() const;
    // Speed in the car's own plane (m/s), without the up-down motion of the suspension.
    float PlanarSpeed() const;
    // Wheels touching the ground at the last step.
    int WheelsOnGround() const;
    // Applied this step, for tools and tests: motor force (N, negative backwards) and brake (N).
    float AppliedMotorForce() const { return m_appliedMotor; }
    float AppliedBrakeForce() const { return m_appliedBrake; }

    Tuning& GetTuning() { return m_tuning; }
    // Wheel objects: front left, front right, rear left, rear right.
    void SetWheels(std::vector<Handle<SceneObject>> wheels);

    // Physics system side.
    void BeforeStep(PhysicsSystem& system, float stepSeconds);
    void AfterStep();
    void Teardown();
    btRigidBody* Chassis() const { return m_chassis; }
    btRaycastVehicle* BulletVehicle() const { return m_vehicle.get(); }

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

    static void Describe(ComponentDescriptor<WheeledVehicle>& d);

private:
    struct WheelRest {
        glm::vec3 centerLocal{0.0f};  // wheel centre at rest, in the chassis object's axes (m)
        glm::quat rotationLocal{1, 0, 0, 0};
    };
    bool Build(PhysicsSystem& system);
    void ApplyDrive(float stepSeconds);
    // The share of the steering angle left at this speed.
    float SteeringFade(float forwardSpeed) const;
    bool IsResting(float motor, float brake) const;
    void HoldAgainstSlope();
    void PlaceWheelObjects();

    Tuning m_tuning;
    std::vector<Handle<SceneObject>> m_wheels;
    std::array<WheelRest, 4> m_rest{};
    glm::vec3 m_centerOfMass{0.0f};
    float m_steering = 0.0f;
    float m_accelerator = 0.0f;
    float m_footBrake = 0.0f;
    float m_handBrake = 0.0f;
    float m_appliedMotor = 0.0f;
    float m_appliedBrake = 0.0f;
    btRigidBody* m_chassis = nullptr;
    std::unique_ptr<btVehicleRaycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
    bool m_reportedBuildError = false;
    bool m_registered = false;
};

}  // namespace engine
