/*
 * Turns a named primitive or a given triangle list into a Bullet triangle-mesh shape. The setters
 * only store the source and mark the shape as changed; MakeShape later gets checked triangles from
 * TrianglesOf, scales them and hands over the shape together with its mesh.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

namespace engine {

namespace {

// The bits of a corner's number choose its signs: bit 0 is x, bit 1 is y, bit 2 is z, so corner 5
// is (0.5, -0.5, 0.5). The index list depends on this numbering.
void BoxTriangles(std::vector<glm::vec3>& v, std::vector<int>& i) {
    for (int corner = 0; corner < 8; ++corner) {
        v.emplace_back((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
    }
    i = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
         2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
}

void PlaneTriangles(std::vector<glm::vec3>& v, std::vector<int>& i) {
    v = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}};
    // Both triangles are wound so that their right-hand normal is +Y.
    i = {0, 2, 1, 1, 2, 3};
}

void RampTriangles(std::vector<glm::vec3>& v, std::vector<int>& i) {
    v = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f},
         {0.5f, 0, 0.5f},   {-0.5f, 1, 0.5f}, {0.5f, 1, 0.5f}};
    // Eight triangles in order: two each for the slope, the bottom and the upright back at z =
    // 0.5, then one for each side.
    i = {0, 4, 1, 1, 4, 5, 0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 0, 2, 4, 1, 5, 3};
}

}  // namespace

void MeshCollider::SetPrimitive(const std::string& primitive) {
    m_primitive = primitive;
    MarkShapeChanged();
}

void MeshCollider::SetTriangles(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    // A non-empty name takes precedence in TrianglesOf, so it must be cleared for these lists to
    // be used.
    m_primitive.clear();
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    MarkShapeChanged();
}

bool MeshCollider::TrianglesOf(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    if (m_primitive == "Box") {
        BoxTriangles(vertices, indices);
    } else if (m_primitive == "Plane") {
        PlaneTriangles(vertices, indices);
    } else if (m_primitive == "Ramp") {
        RampTriangles(vertices, indices);
    } else if (!m_primitive.empty()) {
        Log::ErrorFormat("MeshCollider on '{0}': unknown primitive '{1}'", Owner().Path(), m_primitive);
        return false;
    } else {
        vertices = m_vertices;
        indices = m_indices;
    }
    // MakeShape reads indices three at a time, so a count such as 7 would make it read past the
    // end.
    if (indices.empty() || indices.size() % 3 != 0) {
        Log::ErrorFormat("MeshCollider on '{0}': the indices are not whole triangles", Owner().Path());
        return false;
    }
    for (int index : indices) {
        if (index < 0 || index >= static_cast<int>(vertices.size())) {
            Log::ErrorFormat("MeshCollider on '{0}': index {1} is outside the vertices", Owner().Path(), index);
            return false;
        }
    }
    return true;
}

ColliderShape MeshCollider::MakeShape(const glm::vec3& scale) const {
    ColliderShape made;
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    if (!TrianglesOf(vertices, indices)) return made;
    auto mesh = std::make_unique<btTriangleMesh>();
    auto at = [&](int index) {
        // Scale is baked into the vertices: (0.5, 0, 0.5) at scale (2, 1, 4) becomes (1, 0, 2).
        glm::vec3 p = vertices[static_cast<std::size_t>(index)] * scale;
        return btVector3(p.x, p.y, p.z);
    };
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        mesh->addTriangle(at(indices[t]), at(indices[t + 1]), at(indices[t + 2]));
    }
    made.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The Bullet shape keeps a plain pointer to the mesh without owning it, so the mesh must live
    // as long as the shape. Moving the unique_ptr leaves its address unchanged.
    made.mesh = std::move(mesh);
    return made;
}

void MeshCollider::Describe(ComponentDescriptor<MeshCollider>& d) {
    DescribeCommon(d);
    d.Field("primitive", &MeshCollider::m_primitive)
        .Field("vertices", &MeshCollider::m_vertices)
        .Field("indices", &MeshCollider::m_indices);
}

}  // namespace engine
