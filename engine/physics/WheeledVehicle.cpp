/*
 * Drives a four-wheeled car through Bullet's raycast vehicle, which stands each wheel on a
 * suspension ray instead of a colliding shape. Move only stores the pedals and steering;
 * BeforeStep builds the vehicle when there is none and turns the stored input into steering
 * angles, motor force and brakes. After the step, AfterStep poses the wheel objects from the
 * suspension lengths and wheel angles Bullet worked out. Teardown drops the Bullet side, and the
 * next BeforeStep of an active component builds it again from the wheel objects' poses at that
 * moment.
 */
#include "engine/physics/WheeledVehicle.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr const char* kNoBodyFormat = "WheeledVehicle on '{0}' needs a RigidBody on its object";
constexpr const char* kWheelsFormat =
    "WheeledVehicle on '{0}' needs 4 wheel objects (front left, front right, rear left, rear right)";
// The foot brake brakes only while the car moves within this angle of its heading.
constexpr float kRollingForwardDegrees = 50.0f;
constexpr int kWheelCount = 4;
// At least this many wheels on the ground for the parking hold.
constexpr int kHoldWheels = 3;
// The steepest ground the parking hold keeps a car on.
constexpr float kMaxHoldSlopeDegrees = 20.0f;

// Suspension rays that ignore the car itself and trigger volumes and respect its layers.
class ChassisRaycaster : public btVehicleRaycaster {
public:
    // Group and mask are read once here, so a later change to the chassis's proxy does not reach
    // these rays.
    ChassisRaycaster(btDynamicsWorld& world, const btRigidBody& chassis) : m_query(world, FilterOf(chassis)) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        RayQuery::Hit hit;
        if (!m_query.Closest(from, to, hit)) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(hit.object);
        // The vehicle takes a non-null return as ground contact. If the nearest hit is not a rigid
        // body the wheel counts as airborne, even with a rigid body further along the ray.
        if (body == nullptr) return nullptr;
        result.m_hitPointInWorld = hit.pointWorld;
        result.m_hitNormalInWorld = hit.normalWorld;
        result.m_distFraction = hit.fraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    // Without a broadphase proxy the filter keeps its defaults of -1, which have all bits set.
    static RayQuery::Filter FilterOf(const btRigidBody& chassis) {
        RayQuery::Filter filter;
        filter.ignored = &chassis;
        if (const btBroadphaseProxy* proxy = chassis.getBroadphaseHandle()) {
            filter.group = proxy->m_collisionFilterGroup;
            filter.mask = proxy->m_collisionFilterMask;
        }
        return filter;
    }

    RayQuery m_query;
};

}  // namespace

WheeledVehicle::WheeledVehicle() = default;

WheeledVehicle::~WheeledVehicle() {
    if (m_registered) {
        if (PhysicsSystem* system = PhysicsSystem::Find()) system->RemoveVehicle(*this);
    }
    Teardown();
}

// The foot brake runs from -1 (full) to 0, unlike the other pedals, so a positive value clamps to
// no braking. The input stays in force until the next call.
void WheeledVehicle::Move(float steering, float accelerator, float footBrake, float handBrake) {
    m_steering = std::clamp(steering, -1.0f, 1.0f);
    m_accelerator = std::clamp(accelerator, 0.0f, 1.0f);
    m_footBrake = std::clamp(footBrake, -1.0f, 0.0f);
    m_handBrake = std::clamp(handBrake, 0.0f, 1.0f);
}

float WheeledVehicle::ForwardSpeed() const {
    if (m_chassis == nullptr) return 0.0f;
    // Column 2 is the chassis's z axis in world space, the car's heading; the result is negative
    // when the car rolls backward.
    btVector3 forward = m_chassis->getWorldTransform().getBasis().getColumn(2);
    return static_cast<float>(m_chassis->getLinearVelocity().dot(forward));
}

float WheeledVehicle::PlanarSpeed() const {
    if (m_chassis == nullptr) return 0.0f;
    // The suspension's push against gravity shows as a small upward velocity between steps;
    // only motion in the car's own plane counts.
    btVector3 up = m_chassis->getWorldTransform().getBasis().getColumn(1);
    // Sideways sliding counts here: on an upright car heading along z, velocity (3, 0.2, 4) gives
    // 5, while ForwardSpeed gives 4.
    btVector3 velocity = m_chassis->getLinearVelocity();
    return static_cast<float>((velocity - up * velocity.dot(up)).length());
}

int WheeledVehicle::WheelsOnGround() const {
    if (!m_vehicle) return 0;
    int count = 0;
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        if (m_vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++count;
    }
    return count;
}

void WheeledVehicle::SetWheels(std::vector<Handle<SceneObject>> wheels) {
    m_wheels = std::move(wheels);
    // The old vehicle's wheel connections and rest poses belong to the previous objects, so it is
    // dropped and rebuilt before a later step.
    Teardown();
}

void WheeledVehicle::BeforeStep(PhysicsSystem& system, float stepSeconds) {
    if (!IsActiveAndEnabled()) return;
    // A failed build is tried again at the next step, so a body or wheels that turn up late are
    // still picked up.
    if (!m_vehicle && !Build(system)) return;
    ApplyDrive(stepSeconds);
}

bool WheeledVehicle::Build(PhysicsSystem& system) {
    RigidBody* rigid = Owner().GetComponent<RigidBody>();
    btRigidBody* chassis = rigid ? rigid->BulletBody() : nullptr;
    bool wheelsOk = m_wheels.size() == kWheelCount &&
                    std::all_of(m_wheels.begin(), m_wheels.end(), [](const auto& wheel) { return bool(wheel); });
    if (chassis == nullptr || !wheelsOk) {
        // A missing body is reported ahead of bad wheels, and the flag keeps the retries from
        // logging again at each step.
        if (!m_reportedBuildError && chassis == nullptr) Log::ErrorFormat(kNoBodyFormat, Owner().Path());
        if (!m_reportedBuildError && chassis != nullptr) Log::ErrorFormat(kWheelsFormat, Owner().Path());
        m_reportedBuildError = true;
        return false;
    }
    m_chassis = chassis;
    m_centerOfMass = rigid->CenterOfMass();
    // A sleeping chassis would not respond to the drive forces, so the car is kept awake even when
    // parked.
    m_chassis->setActivationState(DISABLE_DEACTIVATION);
    m_raycaster = std::make_unique<ChassisRaycaster>(system.World(), *m_chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    m_vehicle = std::make_unique<btRaycastVehicle>(tuning, m_chassis, m_raycaster.get());
    // Right, up and forward are axes x, y and z, matching the columns ForwardSpeed and PlanarSpeed
    // read.
    m_vehicle->setCoordinateSystem(0, 1, 2);
    // As an action of the world, the vehicle casts its rays and applies its forces inside each
    // step.
    system.World().addAction(m_vehicle.get());

    const PositionNode& car = Node();
    glm::quat toCar = glm::inverse(car.Rotation());
    for (int i = 0; i < kWheelCount; ++i) {
        const PositionNode& wheel = m_wheels[static_cast<std::size_t>(i)]->Node();
        WheelRest& rest = m_rest[static_cast<std::size_t>(i)];
        // Only the car's rotation is undone, not its scale, so the rest offset stays in world
        // units.
        rest.centerLocal = toCar * (wheel.Position() - car.Position());
        rest.rotationLocal = toCar * wheel.Rotation();
        // The ray starts one rest length above the wheel centre, in the body's (centre-of-mass) frame.
        glm::vec3 connection = rest.centerLocal - m_centerOfMass + glm::vec3(0, m_tuning.suspensionRestLength, 0);
        // With rest length 0.3, wheel centre at y 0.1 and centre of mass at y -0.2, the connection
        // is at 0.6; going down 0.3 and back to the car's origin gives 0.1 again. Up crossed with
        // the -x axle gives +z, so the wheels roll along the heading. The last argument marks the
        // first two wheels as the front pair.
        btWheelInfo& info = m_vehicle->addWheel(ToBullet(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                m_tuning.suspensionRestLength, m_tuning.wheelRadius, tuning, i < 2);
        // These values are copied into the wheel, so later tuning changes need a rebuild to reach
        // it, while ApplyDrive reads its own values at each step.
        info.m_suspensionStiffness = m_tuning.suspensionStiffness;
        info.m_wheelsDampingCompression = m_tuning.suspensionCompressionDamping;
        info.m_wheelsDampingRelaxation = m_tuning.suspensionRelaxationDamping;
        info.m_frictionSlip = m_tuning.frictionSlip;
        info.m_rollInfluence = m_tuning.rollInfluence;
        info.m_maxSuspensionForce = m_tuning.maxSuspensionForce;
        // The travel equals the rest length, in centimetres: a rest length of 0.3 allows 30 cm
        // either way, so the suspension can be from 0 to 0.6 long.
        info.m_maxSuspensionTravelCm = m_tuning.suspensionRestLength * 100.0f;
    }
    m_vehicle->resetSuspension();
    return true;
}

void WheeledVehicle::ApplyDrive(float stepSeconds) {
    float forwardSpeed = ForwardSpeed();
    float steeringRadians = glm::radians(m_steering * m_tuning.maxSteeringAngleDegrees) * SteeringFade(forwardSpeed);
    // Wheels 0 and 1 are the front pair by the order of the wheel list.
    m_vehicle->setSteeringValue(steeringRadians, 0);
    m_vehicle->setSteeringValue(steeringRadians, 1);

    float speed = PlanarSpeed();
    // The cosine of 50 degrees is about 0.643, so at a planar speed of 10 the forward speed must
    // be at least 6.43. Standing, reversing or sliding more sideways than that, the foot brake
    // drives backward instead.
    bool rollingForward = forwardSpeed > m_tuning.speedThreshold &&
                          forwardSpeed >= speed * std::cos(glm::radians(kRollingForwardDegrees));

    float motor = m_accelerator * m_tuning.motorForce;
    float brake = 0.0f;
    if (m_footBrake < 0.0f) {
        if (rollingForward) {
            brake += -m_footBrake * m_tuning.brakeForce;
        } else {
            motor -= -m_footBrake * m_tuning.reverseForce;
        }
    }
    if (m_handBrake > 0.0f) {
        brake += m_handBrake * m_tuning.handBrakeForce;
        // The hand brake overrides both the accelerator and the reverse drive.
        motor = 0.0f;
    }
    // The motor fades out towards the top speed, forward and backward alike.
    float fade = std::clamp(1.0f - std::abs(forwardSpeed) / m_tuning.maxSpeed, 0.0f, 1.0f);
    // Only a motor pushing the way the car already moves is faded. With maxSpeed 50 and a forward
    // speed of 40 the fade is 0.2, so 1000 N becomes 200 N, but a reverse force keeps its full
    // strength.
    if ((motor > 0.0f) == (forwardSpeed > 0.0f)) motor *= fade;
    // Decided on the final motor and brake, before the hold replaces the brake with its own.
    bool holding = IsResting(motor, brake);
    if (holding) {
        brake = m_tuning.brakeForce;
        HoldAgainstSlope();
    }

    m_appliedMotor = motor;
    m_appliedBrake = brake;
    // Bullet ignores a wheel's brake while it has motor force, and takes the brake as an
    // impulse per step.
    for (int i = 0; i < kWheelCount; ++i) {
        m_vehicle->applyEngineForce(brake > 0.0f ? 0.0f : motor / kWheelCount, i);
        // A total brake of 4000 with a 0.02 s step gives 4000 / 4 * 0.02 = 20 per wheel.
        m_vehicle->setBrake(brake / kWheelCount * stepSeconds, i);
    }
}

// Gives the full angle at standstill, half at steeringFadeSpeed and a fifth at twice that speed.
// The square makes reversing fade alike, and a fade speed of zero or less turns fading off before
// it could divide by zero.
float WheeledVehicle::SteeringFade(float forwardSpeed) const {
    if (m_tuning.steeringFadeSpeed <= 0.0f) return 1.0f;
    float share = forwardSpeed / m_tuning.steeringFadeSpeed;
    return 1.0f / (1.0f + share * share);
}

// With a pedal or the hand brake in use, motor or brake is non-zero and the hold stays off. Wheel
// contacts come from the last rays cast, and one wheel may be in the air.
bool WheeledVehicle::IsResting(float motor, float brake) const {
    if (motor != 0.0f || brake > 0.0f) return false;
    if (PlanarSpeed() > m_tuning.restSpeed) return false;
    return WheelsOnGround() >= kHoldWheels;
}

void WheeledVehicle::HoldAgainstSlope() {
    // The wheels' friction acts after Bullet has moved the car by a step of gravity, so a
    // braked car would still creep down a slope and sideways by g sin(slope) dt each step.
    // While parked, the part of gravity along the ground is held back before the step,
    // as static friction would, up to the steepest slope a parked car holds.
    btVector3 normal(0, 0, 0);
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        const btWheelInfo& info = m_vehicle->getWheelInfo(i);
        if (info.m_raycastInfo.m_isInContact) normal += info.m_raycastInfo.m_contactNormalWS;
    }
    // With no wheel in contact the sum is zero and has no direction to normalize.
    if (normal.length2() < 1e-6) return;
    normal.normalize();
    btVector3 gravity = m_chassis->getGravity();
    // Removing the part along the normal leaves the downhill pull, g sin(slope) long.
    btVector3 along = gravity - normal * gravity.dot(normal);
    // Beyond the limit the hold lets go entirely instead of holding in part, leaving the car to
    // the wheel brakes.
    if (along.length() > gravity.length() * std::sin(glm::radians(kMaxHoldSlopeDegrees))) return;
    // Dividing by the inverse mass turns the acceleration into a force: 1000 kg on a 10 degree
    // slope with gravity 10 needs about 1736 N uphill.
    m_chassis->applyCentralForce(-along / m_chassis->getInvMass());
}

void WheeledVehicle::AfterStep() {
    if (m_vehicle) PlaceWheelObjects();
}

void WheeledVehicle::PlaceWheelObjects() {
    // Placed from the stepped chassis pose; the chassis object's node holds that pose now.
    const PositionNode& car = Node();
    for (int i = 0; i < kWheelCount; ++i) {
        SceneObject* wheel = m_wheels[static_cast<std::size_t>(i)].Get();
        // Build required all four wheels, but an object may have gone since; the others are still
        // placed.
        if (wheel == nullptr) continue;
        const btWheelInfo& info = m_vehicle->getWheelInfo(i);
        const WheelRest& rest = m_rest[static_cast<std::size_t>(i)];
        // At rest length 0.3 and current length 0.2 the wheel sits 0.1 above its rest position; a
        // suspension longer than at rest gives a negative value and lowers it.
        float compression = m_tuning.suspensionRestLength - static_cast<float>(info.m_raycastInfo.m_suspensionLength);
        glm::vec3 center = rest.centerLocal + glm::vec3(0, compression, 0);
        glm::quat steer = glm::angleAxis(static_cast<float>(info.m_steering), glm::vec3(0, 1, 0));
        glm::quat spin = glm::angleAxis(static_cast<float>(info.m_rotation), glm::vec3(1, 0, 0));
        // Applied right to left: rest pose, roll about the axle, then steering. Steering before
        // the roll would spin a turned wheel about the car's x axis instead of its own axle.
        glm::quat turned = steer * spin * rest.rotationLocal;
        PositionNode& node = wheel->Node();
        // The centre is in unscaled units: under a car scaled by 2, a local offset of 1 would land
        // 2 away.
        if (node.Parent() == &car && car.LocalScale() == glm::vec3(1.0f)) {
            // A wheel right below an unscaled car: its local pose is the car-frame one (no inverse).
            node.SetLocalPositionAndRotation(center, turned);
        } else {
            // Read per wheel: the car's world pose is derived only when a wheel needs it.
            glm::quat carRotation = car.Rotation();
            node.SetPositionAndRotation(car.Position() + carRotation * center, carRotation * turned);
        }
    }
}

// The world holds a plain pointer to the vehicle, so the action is removed before the vehicle is
// freed, and the vehicle goes before the raycaster it points to. The chassis is not owned here,
// only forgotten, after which both speeds read zero. Calling this with nothing built changes
// nothing.
void WheeledVehicle::Teardown() {
    if (m_vehicle) {
        if (PhysicsSystem* system = PhysicsSystem::Find()) system->World().removeAction(m_vehicle.get());
    }
    m_vehicle.reset();
    m_raycaster.reset();
    m_chassis = nullptr;
}

void WheeledVehicle::OnActivate() {
    PhysicsSystem* system = PhysicsSystem::Find();
    if (system == nullptr) return;
    m_registered = true;
    system->AddVehicle(*this);
}

void WheeledVehicle::OnDeactivate() {
    if (!m_registered) return;
    // Cleared first, so OnDestroyed or the destructor coming later does not remove the vehicle
    // again.
    m_registered = false;
    if (PhysicsSystem* system = PhysicsSystem::Find()) system->RemoveVehicle(*this);
}

void WheeledVehicle::OnDestroyed() { OnDeactivate(); }

void WheeledVehicle::Describe(ComponentDescriptor<WheeledVehicle>& d) {
    d.Field("wheels", &WheeledVehicle::m_wheels);
    // The values sit inside m_tuning, so each gets a reader that reaches them through a pointer to
    // the Tuning member. That pointer is captured by value because the parameter ends with this
    // call.
    auto tuning = [&d](const char* name, float Tuning::*member) {
        d.Custom(name, [member](WheeledVehicle& vehicle, const Json& json, LoadContext& context) {
            ReadField(json, vehicle.m_tuning.*member, context);
        });
    };
    tuning("maxSteeringAngleDegrees", &Tuning::maxSteeringAngleDegrees);
    tuning("steeringFadeSpeed", &Tuning::steeringFadeSpeed);
    tuning("motorForce", &Tuning::motorForce);
    tuning("brakeForce", &Tuning::brakeForce);
    tuning("reverseForce", &Tuning::reverseForce);
    tuning("handBrakeForce", &Tuning::handBrakeForce);
    tuning("speedThreshold", &Tuning::speedThreshold);
    tuning("maxSpeed", &Tuning::maxSpeed);
    tuning("wheelRadius", &Tuning::wheelRadius);
    tuning("suspensionRestLength", &Tuning::suspensionRestLength);
    tuning("suspensionStiffness", &Tuning::suspensionStiffness);
    tuning("suspensionCompressionDamping", &Tuning::suspensionCompressionDamping);
    tuning("suspensionRelaxationDamping", &Tuning::suspensionRelaxationDamping);
    tuning("maxSuspensionForce", &Tuning::maxSuspensionForce);
    tuning("frictionSlip", &Tuning::frictionSlip);
    tuning("rollInfluence", &Tuning::rollInfluence);
    tuning("restSpeed", &Tuning::restSpeed);
}

}  // namespace engine
