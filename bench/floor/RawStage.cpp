/*
 * Builds a Bullet world from a stage's JSON and drives one raycast car through it. Loading walks
 * the object tree, turning box colliders into static bodies and course points into a list, and
 * then places the car at the start object. Each step derives steering and acceleration from the
 * course, hands them to the wheels and advances the world once. A car that falls or uses up its
 * lap's steps returns to its start pose, so stepping can go on indefinitely. The world holds raw
 * pointers to bodies and vehicle, which must be removed from it before they are destroyed.
 */
#include "bench/floor/RawStage.h"

#include <nlohmann/json.hpp>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace floor_bench {

namespace {

constexpr const char* kStartName = "PlayerStart";
// Measured down from the car's own start height, not from the road beneath it.
constexpr float kFallenMetres = 3.0f;
// The autopilot's way of driving: its pace, its look-ahead and its steering gain.
constexpr float kPaceMetresPerSecond = 11.0f;
// Scales the heading error into the -1 to 1 steering range. The angle the wheels really turn by is
// set in Step.
constexpr float kFullLockDegrees = 32.0f;
constexpr float kSteeringGain = 1.3f;

// A missing key gives the fallback, but a key with fewer than three numbers throws.
glm::vec3 Vec3(const nlohmann::json& object, const char* key, glm::vec3 fallback) {
    if (!object.contains(key)) return fallback;
    const auto& v = object.at(key);
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

// Euler degrees as the stage files mean them: roll about Z, then pitch about X, then yaw about Y.
glm::quat FromEulerDegrees(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Rotation and scale are carried beside the matrix because a Bullet box takes its orientation and
// its half extents separately.
struct Placement {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
};

// Visits parents before their children, so course points arrive in file order, which is the order
// the car follows them in.
template <typename AddBox, typename AddCoursePoint>
void WalkObjects(const nlohmann::json& objects, const Placement& parent, const AddBox& addBox,
                 const AddCoursePoint& addCoursePoint) {
    for (const auto& object : objects) {
        glm::vec3 position = Vec3(object, "position", glm::vec3(0.0f));
        glm::quat rotation = FromEulerDegrees(Vec3(object, "rotation", glm::vec3(0.0f)));
        glm::vec3 scale = Vec3(object, "scale", glm::vec3(1.0f));
        Placement placement;
        placement.matrix = parent.matrix * glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
                           glm::scale(glm::mat4(1.0f), scale);
        placement.rotation = parent.rotation * rotation;
        placement.scale = parent.scale * scale;
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "CourseLine") {
                for (const auto& point : component.value("points", nlohmann::json::array())) {
                    glm::vec3 local(point.at(0).get<float>(), point.at(1).get<float>(), point.at(2).get<float>());
                    addCoursePoint(glm::vec3(placement.matrix * glm::vec4(local, 1.0f)));
                }
            }
            if (component.value("type", "") != "BoxCollider") continue;
            // The centre goes through the full matrix, so the parents' scale and rotation move it
            // too. A mirrored scale would give negative extents, hence the abs: size 2 at scale -3
            // gives a half extent of 3.
            glm::vec3 center = Vec3(component, "center", glm::vec3(0.0f));
            glm::vec3 size = Vec3(component, "size", glm::vec3(1.0f));
            addBox(glm::vec3(placement.matrix * glm::vec4(center, 1.0f)), placement.rotation,
                   glm::abs(size * placement.scale) * 0.5f, component.value("isTrigger", false));
        }
        WalkObjects(object.value("children", nlohmann::json::array()), placement, addBox, addCoursePoint);
    }
}

}  // namespace

RawStage::RawStage()
    : m_dispatcher(&m_configuration), m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration) {
    m_world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then skips refreshing the bounds of inactive bodies at each step, which spares the
    // static boxes that make up the stage.
    m_world.setForceUpdateAllAabbs(false);
}

// Throws if the file cannot be read or parsed. The delegated constructor has finished by then, so
// the destructor runs even on such a failure, possibly before a car exists.
RawStage::RawStage(const std::filesystem::path& stageFile) : RawStage() {
    std::ifstream in(stageFile);
    if (!in) throw std::runtime_error("cannot read " + stageFile.string());
    nlohmann::json stage = nlohmann::json::parse(in);
    WalkObjects(stage.at("objects"), Placement{}, [&](glm::vec3 center, glm::quat rotation, glm::vec3 half, bool trigger) {
        // btQuaternion takes x, y, z, w, while glm's constructor takes w first.
        AddBox(btVector3(half.x, half.y, half.z),
               btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                           btVector3(center.x, center.y, center.z)),
               trigger);
    }, [&](glm::vec3 point) { m_course.emplace_back(point.x, point.y, point.z); });
    glm::vec3 start(0.0f);
    glm::quat facing(1, 0, 0, 0);
    // Looks at top-level objects alone, and the last match wins. Without one the car starts at the
    // origin facing +Z.
    for (const auto& object : stage.at("objects")) {
        if (object.value("name", "") != kStartName) continue;
        start = Vec3(object, "position", start);
        facing = FromEulerDegrees(Vec3(object, "rotation", glm::vec3(0.0f)));
    }
    AddCar(btVector3(start.x, start.y, start.z), btQuaternion(facing.x, facing.y, facing.z, facing.w));
    // Stays in force on a stage without course points, where Step does no steering: straight ahead
    // at half acceleration.
    SetDrive(0.0f, 0.5f);
    m_laps = true;
}

RawStage::~RawStage() {
    m_world.removeAction(m_vehicle.get());
    for (auto& body : m_bodies) m_world.removeRigidBody(body.get());
}

void RawStage::SetDrive(float steering, float accelerator) {
    m_steering = steering;
    m_accelerator = accelerator;
}

// Needs at least one course point, which Step checks. It aims at a point some way ahead rather
// than the nearest one.
void RawStage::SteerAlongCourse() {
    const btTransform& pose = m_chassis->getWorldTransform();
    btVector3 position = pose.getOrigin();
    // Moves forward while the next point is nearer than the current one, and never back, so a
    // course that passes close to itself does not pull the car to an earlier part.
    while (m_courseIndex + 1 < m_course.size() &&
           (m_course[m_courseIndex + 1] - position).length2() < (m_course[m_courseIndex] - position).length2()) {
        ++m_courseIndex;
    }
    float speed = m_chassis->getLinearVelocity().length();
    // At 11 m/s the car looks 9.5 m ahead. The limits take over below 2 m/s and above 16 m/s.
    float lookahead = std::clamp(4.0f + 0.5f * speed, 5.0f, 12.0f);
    std::size_t target = m_courseIndex;
    while (target + 1 < m_course.size() && (m_course[target] - position).length() < lookahead) ++target;
    btVector3 forward = pose.getBasis().getColumn(2);
    btVector3 to = m_course[target] - position;
    // Positive when the target lies to the right (+X of a +Z heading), as a positive steering turns.
    float error = std::atan2(forward.z() * to.x() - forward.x() * to.z(), forward.x() * to.x() + forward.z() * to.z());
    // An error of 10 degrees gives 10 / 32 * 1.3 = 0.41, and full lock is reached at about 24.6
    // degrees.
    float steering = std::clamp(glm::degrees(error) / kFullLockDegrees * kSteeringGain, -1.0f, 1.0f);
    SetDrive(steering, speed < kPaceMetresPerSecond ? 0.5f : 0.0f);
}

void RawStage::Step() {
    if (m_laps && !m_course.empty()) SteerAlongCourse();
    // Half acceleration puts 1000 on each of the four wheels.
    for (int i = 0; i < 4; ++i) m_vehicle->applyEngineForce(m_accelerator * 8000.0f / 4, i);
    // 0.5236 radians is 30 degrees at full steering. Wheels 0 and 1 are the front pair, in the
    // order AddCar adds them.
    m_vehicle->setSteeringValue(m_steering * 0.5236f, 0);
    m_vehicle->setSteeringValue(m_steering * 0.5236f, 1);
    // Zero substeps makes Bullet advance by exactly this time in one step, with no accumulated
    // remainder, so one call costs one step.
    m_world.stepSimulation(kStepSeconds, 0);
    if (!m_laps) return;
    bool fallen = m_chassis->getWorldTransform().getOrigin().y() < m_start.getOrigin().y() - kFallenMetres;
    bool lapDone = ++m_stepsThisLap >= kLapSteps;
    if (!fallen && !lapDone) return;
    // A fall on the lap's last step counts as a fall alone, so the two counters never share a lap.
    ++(fallen ? m_falls : m_lapsDone);
    PutBackAtStart();
}

// Clears velocities and suspension as well as the pose, or the car would start the new lap with
// the motion of the old one.
void RawStage::PutBackAtStart() {
    m_chassis->setWorldTransform(m_start);
    m_chassis->setInterpolationWorldTransform(m_start);
    m_chassis->setLinearVelocity(btVector3(0, 0, 0));
    m_chassis->setAngularVelocity(btVector3(0, 0, 0));
    m_vehicle->resetSuspension();
    m_stepsThisLap = 0;
    // The course search goes forward only, so without this the car would steer for the place where
    // the last lap ended.
    m_courseIndex = 0;
}

// Mass 0 makes a static body. The shape is not owned here, so the caller must keep it in m_shapes.
// The returned pointer stays valid as m_bodies grows, since the list moves the owners and not the
// bodies.
btRigidBody* RawStage::AddBody(float mass, btCollisionShape* shape, const btTransform& pose) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
    // Set before the body joins the world, because its bounds are computed on joining and those of
    // a static body are not refreshed later.
    body->setWorldTransform(pose);
    m_world.addRigidBody(body.get());
    m_bodies.push_back(std::move(body));
    return m_bodies.back().get();
}

void RawStage::AddBox(const btVector3& halfExtents, const btTransform& pose, bool trigger) {
    auto shape = std::make_unique<btBoxShape>(halfExtents);
    btRigidBody* body = AddBody(0, shape.get(), pose);
    if (trigger) {
        // The box still reports overlaps, but the car passes through it.
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        ++m_triggers;
    } else {
        ++m_staticBoxes;
    }
    m_shapes.push_back(std::move(shape));
}

void RawStage::AddCar(const btVector3& start, const btQuaternion& facing) {
    auto box = std::make_unique<btBoxShape>(btVector3(0.8f, 0.3f, 1.7f));
    auto compound = std::make_unique<btCompoundShape>();
    // Raising the box by 0.5 leaves the centre of mass below it: the box spans 0.2 to 0.8 above
    // the body's origin, which makes the car harder to tip.
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)), box.get());
    m_start = btTransform(facing, start + btVector3(0, 0.3f, 0));
    btRigidBody* chassis = AddBody(800, compound.get(), m_start);
    // A body that Bullet puts to sleep would stop answering the engine force.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    m_chassis = chassis;
    m_shapes.push_back(std::move(box));
    m_shapes.push_back(std::move(compound));
    m_raycaster = std::make_unique<btDefaultVehicleRaycaster>(&m_world);
    btRaycastVehicle::btVehicleTuning tuning;
    m_vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, m_raycaster.get());
    // Right is X, up is Y and forward is Z, which matches the column SteerAlongCourse reads as the
    // heading.
    m_vehicle->setCoordinateSystem(0, 1, 2);
    // As an action the vehicle is updated inside stepSimulation, so Step has to set forces and
    // steering before that call.
    m_world.addAction(m_vehicle.get());
    const btVector3 wheels[4] = {{-0.75f, 0.3f, 1.2f}, {0.75f, 0.3f, 1.2f}, {-0.75f, 0.3f, -1.2f}, {0.75f, 0.3f, -1.2f}};
    for (int i = 0; i < 4; ++i) {
        // The reference points into the vehicle's wheel array, which the next addWheel may move,
        // so it is used within this pass alone. The last argument marks the first two wheels as
        // front wheels.
        btWheelInfo& info =
            m_vehicle->addWheel(wheels[i], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.25f, 0.3f, tuning, i < 2);
        info.m_suspensionStiffness = 30;
        info.m_wheelsDampingCompression = 4.4f;
        info.m_wheelsDampingRelaxation = 5.0f;
        info.m_frictionSlip = 6;
        info.m_rollInfluence = 0.05f;
        info.m_maxSuspensionForce = 40000;
    }
}

}  // namespace floor_bench
