#pragma once

#include "engine/physics/Collider.h"

#include <string>
#include <vector>

namespace engine {

// A static triangle-mesh collider (it ignores a rigid body: mesh colliders never move by
// physics). The mesh is a built-in primitive ("Box", "Plane", "Ramp") or vertices and
// triangle indices given in content, in local units, scaled by the object's scale.
//   Box:   the unit cube centred on the origin.
//   Plane: a 1 x 1 square in the XZ plane at y = 0.
//   Ramp:  a wedge on a 1 x 1 footprint rising from y = 0 at z = -0.5 to y = 1 at z = +0.5.
class MeshCollider : public Collider {
public:
    const std::string& Primitive() const { return m_primitive; }
    void SetPrimitive(const std::string& primitive);
    void SetTriangles(std::vector<glm::vec3> vertices, std::vector<int> indices);

    // Empty (with an error naming the object) when the mesh is unknown or malformed.
    ColliderShape MakeShape(const glm::vec3& scale) const override;

    static void Describe(ComponentDescriptor<MeshCollider>& d);

private:
    bool TrianglesOf(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;

    std::string m_primitive;
    std::vector<glm::vec3> m_vertices;
    std::vector<int> m_indices;  // three per triangle
};

}  // namespace engine
