/*
 * Casts rays with RayQuery into a bare Bullet collision world and compares the answers with
 * Bullet's own rayTest under the same filter. Boxes are checked against points and normals worked
 * out by hand in a table, and Bullet's answer may stop short of them by its tolerance. Spheres,
 * capsules, cylinders, compounds and triangle meshes must give the very same numbers as Bullet.
 * RayWorld holds the objects of a case and runs the library's test, translating its result into a
 * RayQuery::Hit so that the two can be compared field by field.
 */
#include "engine/physics/RayQuery.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::RayQuery;

// The library's own iterative cast stops within this distance of a surface (metres).
constexpr float kLibraryTolerance = 0.01f;
// Used as it is for fractions and unit normals. Distances multiply it by the ray's length, because
// an error in the fraction grows with the length.
constexpr float kExact = 1e-5f;

// A bare collision world holding the objects of one case.
class RayWorld {
public:
    RayWorld() : m_dispatcher(&m_configuration), m_world(&m_dispatcher, &m_broadphase, &m_configuration) {}

    // The world stores plain pointers, while the vectors below own the shape and the object. Both
    // live on the heap, so the returned reference stays valid when a later Add makes the vectors
    // grow.
    btCollisionObject& Add(std::unique_ptr<btCollisionShape> shape, const btTransform& pose, int group = 1,
                           bool trigger = false) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(pose);
        // This flag makes hasContactResponse() return false, which is how the ray test below
        // recognises a trigger.
        if (trigger) object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // The mask -1 accepts every group, so the object's group and the query's own mask decide
        // what a ray can meet.
        m_world.addCollisionObject(object.get(), group, -1);
        m_world.updateAabbs();
        m_shapes.push_back(std::move(shape));
        m_objects.push_back(std::move(object));
        return *m_objects.back();
    }

    btCollisionWorld& World() { return m_world; }

    // What the library's own ray test answers under the same filter.
    bool LibraryClosest(const btVector3& from, const btVector3& to, const RayQuery::Filter& filter,
                        RayQuery::Hit& hit) {
        struct Filtered : btCollisionWorld::ClosestRayResultCallback {
            Filtered(const btVector3& a, const btVector3& b, const btCollisionObject* self)
                : ClosestRayResultCallback(a, b), ignored(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // Checked before the groups, so a trigger or the ignored object is passed over
                // whatever the mask says.
                if (object == ignored || !object->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
                // Bullet reports a hit only if it is no farther than the closest one so far, so
                // the last value stored belongs to the final hit. A shape that gives no local
                // information leaves -1.
                part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
                return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
            }
            const btCollisionObject* ignored;
            int part = -1;
        };
        Filtered callback(from, to, filter.ignored);
        callback.m_collisionFilterGroup = filter.group;
        callback.m_collisionFilterMask = filter.mask;
        m_world.rayTest(from, to, callback);
        // On a miss hit keeps its old contents, so callers must look at the result first.
        if (!callback.hasHit()) return false;
        hit.object = callback.m_collisionObject;
        hit.pointWorld = callback.m_hitPointWorld;
        // Brought to unit length so that it can be compared with a unit normal.
        hit.normalWorld = callback.m_hitNormalWorld.normalized();
        hit.fraction = callback.m_closestHitFraction;
        hit.part = callback.part;
        return true;
    }

private:
    // The dispatcher takes the configuration and the world takes all three, so they have to be
    // declared, and thereby built, before it.
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btCollisionWorld m_world;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btCollisionObject>> m_objects;
};

btTransform Pose(const btVector3& position, float rollDegrees = 0.0f, float pitchDegrees = 0.0f) {
    constexpr float kRadians = 3.14159265f / 180.0f;
    btQuaternion roll(btVector3(0, 0, 1), rollDegrees * kRadians);
    btQuaternion pitch(btVector3(1, 0, 0), pitchDegrees * kRadians);
    // The product turns by the pitch about X first and then by the roll about Z.
    return btTransform(roll * pitch, position);
}

// Equal to the last bit in x, y and z (the fourth lane is padding).
bool Same(const btVector3& a, const btVector3& b) { return a.x() == b.x() && a.y() == b.y() && a.z() == b.z(); }

struct Box {
    // Half the size along each axis, before scale is applied: a half width of 1 with a scale of 2
    // reaches x = 2 on either side.
    btVector3 half;
    btVector3 position;
    float rollDegrees = 0.0f;  // about Z
    int group = 1;
    bool trigger = false;
    btVector3 scale{1, 1, 1};
};

struct BoxCase {
    const char* name;
    std::vector<Box> boxes;
    btVector3 from;
    btVector3 to;
    int hitBox = -1;  // the box hit, or -1 for none
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    int mask = -1;
    int ignored = -1;  // index of a box the ray must ignore
};

// Used for the rolled box centred at x = 5. Its top face satisfies -0.5 * (x - 5) + cos 30 * y =
// 0.25, so a ray down at x = 5.5 meets it at y = 0.5 / cos 30, about 0.577.
const float kCos30 = std::cos(30.0f * 3.14159265f / 180.0f);

// A row that stops after its two ray ends keeps hitBox at -1 and so expects a miss. In the grazing
// row the ray moves 1 in x while it falls 5; it reaches y = 0.5 halfway, at x = -1.495 + 0.5 =
// -0.995, which is 5 mm inside the edge.
const std::vector<BoxCase>& BoxCases() {
    const btVector3 half(1, 0.5f, 2);
    const btVector3 up(0, 1, 0);
    const std::vector<Box> one = {{half, {0, 0, 0}}};
    static const std::vector<BoxCase> cases = {
        {"an axis-aligned box is hit on its top face", one, {0.3f, 3, 0.2f}, {0.3f, -3, 0.2f}, 0, {0.3f, 0.5f, 0.2f},
         up},
        // Its top face: normal (-sin 30, cos 30, 0) through the centre raised by 0.25.
        {"a box rolled by 30 degrees is hit on its tilted top face", {{{2, 0.25f, 1}, {5, 0, 0}, 30.0f}},
         {5.5f, 3, 0}, {5.5f, -3, 0}, 0, {5.5f, 0.5f / kCos30, 0}, {-0.5f, kCos30, 0}},
        {"a thin box is hit on its top face", {{{3, 0.01f, 3}, {0, 0, 0}}}, {1, 2, 1}, {1, -2, 1}, 0,
         {1, 0.01f, 1}, up},
        {"a box scaled to twice its width is hit where only its scale reaches",
         {{half, {0, 0, 0}, 0, 1, false, {2, 1, 1}}}, {1.5f, 3, 0.2f}, {1.5f, -3, 0.2f}, 0, {1.5f, 0.5f, 0.2f}, up},
        {"a ray 5 cm beside a box misses it", one, {1.05f, 3, 0}, {1.05f, -3, 0}},
        // Down at a slope of 5: through the top face's plane 5 mm inside its edge at x = -1.
        {"a ray grazing an edge is hit on the face just inside it", one, {-1.495f, 3, 0}, {-0.495f, -2, 0}, 0,
         {-0.995f, 0.5f, 0}, up},
        {"a ray parallel to the top face and 5 mm under it enters the side face", one, {-3, 0.495f, 0.2f},
         {3, 0.495f, 0.2f}, 0, {-1, 0.495f, 0.2f}, {-1, 0, 0}},
        {"a ray parallel to the top face and 2 cm above it misses", one, {-3, 0.52f, 0.2f}, {3, 0.52f, 0.2f}},
        {"a ray starting inside a box does not hit it", one, {0.3f, 0.2f, 0.2f}, {0.3f, -3, 0.2f}},
        {"a ray starting on a box's surface does not hit it", one, {0.3f, 0.5f, 0.2f}, {0.3f, -3, 0.2f}},
        {"a ray ending 1 mm inside a box hits its surface", one, {0.3f, 2, 0.2f}, {0.3f, 0.499f, 0.2f}, 0,
         {0.3f, 0.5f, 0.2f}, up},
        {"a ray ending 5 mm above a box misses it", one, {0.3f, 2, 0.2f}, {0.3f, 0.505f, 0.2f}},
        {"of two boxes the nearer is hit, whichever was added first", {{half, {0, -3, 0}}, {half, {0, 0, 0}}},
         {0.3f, 3, 0.2f}, {0.3f, -6, 0.2f}, 1, {0.3f, 0.5f, 0.2f}, up},
        {"a box outside the mask is passed through", {{half, {0, 0, 0}, 0, 2}, {half, {0, -3, 0}}}, {0.3f, 3, 0.2f},
         {0.3f, -6, 0.2f}, 1, {0.3f, -2.5f, 0.2f}, up, 1},
        {"a trigger box is passed through", {{half, {0, 0, 0}, 0, 1, true}, {half, {0, -3, 0}}}, {0.3f, 3, 0.2f},
         {0.3f, -6, 0.2f}, 1, {0.3f, -2.5f, 0.2f}, up},
        {"the ignored object is passed through", {{half, {0, 0, 0}}, {half, {0, -3, 0}}}, {0.3f, 3, 0.2f},
         {0.3f, -6, 0.2f}, 1, {0.3f, -2.5f, 0.2f}, up, -1, 0},
    };
    return cases;
}

TEST(RayQuery, BoxHitsAreTheExactEntryAndAgreeWithTheLibrarysRayTestWithinItsTolerance) {
    for (const BoxCase& c : BoxCases()) {
        SCOPED_TRACE(c.name);
        RayWorld world;
        std::vector<btCollisionObject*> objects;
        for (const Box& box : c.boxes) {
            auto shape = std::make_unique<btBoxShape>(box.half);
            shape->setLocalScaling(box.scale);
            objects.push_back(
                &world.Add(std::move(shape), Pose(box.position, box.rollDegrees), box.group, box.trigger));
        }
        RayQuery::Filter filter;
        filter.mask = c.mask;
        // The table names the ignored box by its index, because its object exists only once the
        // world has been filled.
        filter.ignored = c.ignored >= 0 ? objects[static_cast<std::size_t>(c.ignored)] : nullptr;

        RayQuery::Hit ours;
        RayQuery::Hit library;
        bool hit = RayQuery(world.World(), filter).Closest(c.from, c.to, ours);
        bool libraryHit = world.LibraryClosest(c.from, c.to, filter, library);
        // These two are assertions because the code below uses hitBox as an index and reads both
        // hits, which is valid only when there was one.
        ASSERT_EQ(hit, c.hitBox >= 0);
        ASSERT_EQ(libraryHit, hit);
        if (!hit) continue;

        EXPECT_EQ(ours.object, objects[static_cast<std::size_t>(c.hitBox)]);
        EXPECT_EQ(library.object, ours.object);
        float length = (c.to - c.from).length();
        // For the first row the ray is 6 long and meets the top face after 2.5, so the fraction is
        // 2.5 / 6, about 0.417.
        EXPECT_NEAR(ours.fraction, (c.point - c.from).length() / length, kExact);
        EXPECT_NEAR((ours.pointWorld - c.point).length(), 0.0f, kExact * length);
        EXPECT_NEAR((ours.normalWorld - c.normal).length(), 0.0f, kExact);
        EXPECT_EQ(ours.part, -1);
        // The library's cast stops short of the surface, by at most its tolerance.
        float shortBy = (ours.fraction - library.fraction) * length;
        EXPECT_GE(shortBy, -kExact);
        EXPECT_LE(shortBy, kLibraryTolerance);
    }
}

// Shapes other than boxes are answered by the library's own test, so exactly as before.
TEST(RayQuery, RaysAgainstOtherShapesGiveExactlyTheLibrarysAnswers) {
    RayWorld world;
    world.Add(std::make_unique<btSphereShape>(0.7f), Pose({0, 0, 0}));
    world.Add(std::make_unique<btCapsuleShape>(0.4f, 1.2f), Pose({4, 0, 0}, 40.0f));
    world.Add(std::make_unique<btCylinderShape>(btVector3(0.5f, 1, 0.5f)), Pose({8, 0, 0}, 0.0f, 25.0f));
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(Pose({0, 0, 0}), new btBoxShape(btVector3(1, 0.2f, 1)));
    compound->addChildShape(Pose({0, 1, 0.5f}, 20.0f), new btSphereShape(0.4f));
    // A compound shape does not delete its children, so they are given owners here. This has to
    // happen before the compound is moved into the world below.
    std::unique_ptr<btCollisionShape> children[2] = {std::unique_ptr<btCollisionShape>(compound->getChildShape(0)),
                                                     std::unique_ptr<btCollisionShape>(compound->getChildShape(1))};
    world.Add(std::move(compound), Pose({12, 0, 0}, 10.0f));
    // The mesh shape refers to this data instead of copying it, so it must stay alive while rays
    // are cast.
    btTriangleMesh triangles;
    triangles.addTriangle({-2, 0, -2}, {2, 0, -2}, {2, 0.5f, 2});
    triangles.addTriangle({-2, 0, -2}, {2, 0.5f, 2}, {-2, 0.5f, 2});
    world.Add(std::make_unique<btBvhTriangleMeshShape>(&triangles, true), Pose({16, -0.5f, 0}));

    RayQuery query(world.World(), RayQuery::Filter{});
    int hits = 0;
    // 77 positions along x with 4 along z make 308 rays, sweeping over the five objects placed 4
    // apart. Steps of 0.25 are exact in binary, so the last x is exactly 18.
    for (float x = -1.0f; x <= 18.0f; x += 0.25f) {
        for (float z : {-1.3f, -0.2f, 0.45f, 1.1f}) {
            btVector3 from(x, 3, z);
            // Slightly slanted, so the rays are not parallel to an axis of the world.
            btVector3 to(x + 0.3f, -3, z - 0.2f);
            SCOPED_TRACE("ray down at x " + std::to_string(x) + ", z " + std::to_string(z));
            RayQuery::Hit ours;
            RayQuery::Hit library;
            bool hit = query.Closest(from, to, ours);
            ASSERT_EQ(hit, world.LibraryClosest(from, to, RayQuery::Filter{}, library));
            if (!hit) continue;
            ++hits;
            EXPECT_EQ(ours.object, library.object);
            // Compared without a tolerance, as both sides must come from the same calculation.
            EXPECT_EQ(ours.fraction, library.fraction);
            EXPECT_TRUE(Same(ours.pointWorld, library.pointWorld));
            EXPECT_TRUE(Same(ours.normalWorld, library.normalWorld));
            EXPECT_EQ(ours.part, library.part);
        }
    }
    // Two misses also agree, so without this a sweep that touched nothing would pass.
    EXPECT_GT(hits, 60) << "the rays should hit every shape many times";
}

}  // namespace
