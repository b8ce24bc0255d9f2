/*
 * Generates triangle meshes in local space from formulas and quads. Each maker fills the vertex
 * list, adds indices that point into it and calls ComputeBounds last, because the bounds are read
 * from the finished vertices. BuiltInMesh runs the makers on its first call and hands out
 * references to the stored results afterwards. The makers share one winding: for a triangle's
 * indices in order, the cross product of its first two edges points against the outward normal, so
 * new shapes must follow that too.
 */
#include "engine/render/MeshData.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kCylinderSegments = 20;
constexpr int kSphereRings = 12;
constexpr int kSphereSegments = 20;
constexpr float kPlaneHalfSize = 5.0f;

// Appends four vertices and two triangles, leaving what the mesh already holds in place. The
// normal is taken as given, so right × up must point opposite to it, or the quad faces the wrong
// way. Colour is left out of the initialisers and stays at its opaque white default.
void AddQuad(MeshData& mesh, const glm::vec3& origin, const glm::vec3& right, const glm::vec3& up,
             const glm::vec3& normal) {
    // Taken before the pushes, so the indices are relative to this quad: the second quad of a mesh
    // has base 4 and indexes 4, 5, 6 and 4, 6, 7.
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({origin, normal, {0.0f, 0.0f}});
    mesh.vertices.push_back({origin + right, normal, {1.0f, 0.0f}});
    mesh.vertices.push_back({origin + right + up, normal, {1.0f, 1.0f}});
    mesh.vertices.push_back({origin + up, normal, {0.0f, 1.0f}});
    // Front faces wind counter-clockwise on screen, seen from the side the normal points to.
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void ComputeBounds(MeshData& mesh) {
    // Starts inside out, so the first vertex replaces both corners; a mesh without vertices keeps
    // these inverted values.
    mesh.boundsMin = glm::vec3(1e30f);
    mesh.boundsMax = glm::vec3(-1e30f);
    for (const MeshVertex& vertex : mesh.vertices) {
        mesh.boundsMin = glm::min(mesh.boundsMin, vertex.position);
        mesh.boundsMax = glm::max(mesh.boundsMax, vertex.position);
    }
}

// Corners are not shared between faces, as each face needs its own normal: 6 faces give 24
// vertices and 36 indices.
MeshData MakeBox() {
    MeshData mesh;
    const float h = 0.5f;
    // Each face: origin at its bottom-left seen from outside, right and up edges of length 1.
    AddQuad(mesh, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});  // front (-Z)
    AddQuad(mesh, {h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});    // back (+Z)
    AddQuad(mesh, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});    // right (+X)
    AddQuad(mesh, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});  // left (-X)
    AddQuad(mesh, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});    // top (+Y)
    AddQuad(mesh, {-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});  // bottom (-Y)
    ComputeBounds(mesh);
    return mesh;
}

MeshData MakePlane() {
    MeshData mesh;
    const float s = kPlaneHalfSize;
    AddQuad(mesh, {-s, 0, -s}, {2 * s, 0, 0}, {0, 0, 2 * s}, {0, 1, 0});
    for (MeshVertex& vertex : mesh.vertices) vertex.uv *= 2.0f * s;  // one texture repeat per unit
    ComputeBounds(mesh);
    return mesh;
}

// Adds a disc as a fan around its own centre vertex. The rim repeats positions of the side wall
// because the normals differ there.
void AddCylinderCap(MeshData& mesh, float y, float normalY) {
    const float radius = 0.5f;
    auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f}});
    for (int i = 0; i <= kCylinderSegments; ++i) {
        float angle = glm::two_pi<float>() * static_cast<float>(i) / kCylinderSegments;
        glm::vec3 p{std::sin(angle) * radius, y, std::cos(angle) * radius};
        // The radius of 0.5 keeps p.x and p.z within -0.5 to 0.5, so the texture coordinates stay
        // within 0 to 1.
        mesh.vertices.push_back({p, {0, normalY, 0}, {0.5f + p.x, 0.5f + p.z}});
    }
    for (std::uint32_t i = 0; i < kCylinderSegments; ++i) {
        std::uint32_t a = centre + 1 + i;
        std::uint32_t b = a + 1;
        // Rising angles run clockwise seen from above.
        if (normalY > 0) {
            mesh.indices.insert(mesh.indices.end(), {centre, b, a});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        }
    }
}

MeshData MakeCylinder() {
    MeshData mesh;
    const float radius = 0.5f;
    // Runs one step past the last segment: the 21st pair lies on the first but has u = 1, so the
    // texture does not run backwards across the seam.
    for (int i = 0; i <= kCylinderSegments; ++i) {
        float u = static_cast<float>(i) / kCylinderSegments;
        float angle = glm::two_pi<float>() * u;
        glm::vec3 normal{std::sin(angle), 0, std::cos(angle)};
        mesh.vertices.push_back({normal * radius + glm::vec3(0, -0.5f, 0), normal, {u, 0}});
        mesh.vertices.push_back({normal * radius + glm::vec3(0, 0.5f, 0), normal, {u, 1}});
    }
    for (std::uint32_t i = 0; i < kCylinderSegments; ++i) {
        // Bottom and top vertices alternate, so segment 3 uses 6 and 7 with 8 and 9.
        std::uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        mesh.indices.insert(mesh.indices.end(), {b0, t0, t1, b0, t1, b1});
    }
    AddCylinderCap(mesh, 0.5f, 1.0f);
    AddCylinderCap(mesh, -0.5f, -1.0f);
    ComputeBounds(mesh);
    return mesh;
}

}  // namespace

// Clamps each component and rounds it to the nearest byte, with red in the lowest: (1, 0.5, 0, 1)
// gives 255, 128, 0, 255, or 0xFF0080FF.
std::uint32_t PackColor(const glm::vec4& color) {
    auto byte = [](float c) { return static_cast<std::uint32_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(color.r) | (byte(color.g) << 8) | (byte(color.b) << 16) | (byte(color.a) << 24);
}

// Lays out a grid of (rings + 1) × (segments + 1) vertices from the bottom pole up. Both counts
// must be at least 1, since they are divisors.
MeshData MakeSphereMesh(int rings, int segments, float radius) {
    MeshData mesh;
    for (int ring = 0; ring <= rings; ++ring) {
        float v = static_cast<float>(ring) / static_cast<float>(rings);
        float polar = glm::pi<float>() * v;  // 0 at the bottom pole
        for (int segment = 0; segment <= segments; ++segment) {
            float u = static_cast<float>(segment) / static_cast<float>(segments);
            float azimuth = glm::two_pi<float>() * u;
            glm::vec3 normal{std::sin(polar) * std::sin(azimuth), -std::cos(polar), std::sin(polar) * std::cos(azimuth)};
            mesh.vertices.push_back({normal * radius, normal, {u, v}});
        }
    }
    auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring) {
        for (std::uint32_t segment = 0; segment < static_cast<std::uint32_t>(segments); ++segment) {
            // With 20 segments the stride is 21, so ring 1, segment 0 has a = 21, b = 22, c = 42,
            // d = 43.
            std::uint32_t a = ring * stride + segment, b = a + 1, c = a + stride, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, c, d, a, d, b});
        }
    }
    ComputeBounds(mesh);
    return mesh;
}

const MeshData& BuiltInMesh(PrimitiveMesh mesh) {
    // The order must match the enumerators of PrimitiveMesh, whose value is the index.
    static const std::array<MeshData, 4> meshes{MakeBox(), MakeCylinder(), MakeSphereMesh(kSphereRings, kSphereSegments, 0.5f),
                                                MakePlane()};
    return meshes[static_cast<std::size_t>(mesh)];
}

}  // namespace engine
