#pragma once

#include "engine/core/EnumTraits.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// One vertex as every backend takes it: world or local position, normal, texture
// coordinate and a colour packed as RGBA8.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    std::uint32_t colorRgba8 = 0xffffffffu;  // bytes r, g, b, a in memory order
};

// Packs a colour of 0..1 components into MeshVertex::colorRgba8.
std::uint32_t PackColor(const glm::vec4& color);

// Triangles with their local bounds.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

// The built-in meshes, unit-sized and scaled by the node: a 1×1×1 box centred on the
// origin, a cylinder of radius 0.5 and height 1 along Y, a sphere of radius 0.5 and a
// 10×10 plane on XZ facing +Y.
enum class PrimitiveMesh { Box, Cylinder, Sphere, Plane };

template <>
struct EnumTraits<PrimitiveMesh> {
    static constexpr std::array values{PrimitiveMesh::Box, PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere,
                                       PrimitiveMesh::Plane};
    static constexpr std::array<std::string_view, 4> names{"Box", "Cylinder", "Sphere", "Plane"};
};

// The shared, lazily built mesh of each primitive (built once per process, never changed).
const MeshData& BuiltInMesh(PrimitiveMesh mesh);

// A sphere with the given rings and segments, for the sky and the built-in sphere.
MeshData MakeSphereMesh(int rings, int segments, float radius);

}  // namespace engine
