#include "engine/render/MeshRenderer.h"

#include "engine/scene/PositionNode.h"

namespace engine {

void MeshRenderer::SetMesh(PrimitiveMesh mesh) {
    m_mesh = mesh;
    ++m_materialVersion;
}

void MeshRenderer::SetColor(const glm::vec4& color) {
    m_color = color;
    ++m_materialVersion;
}

void MeshRenderer::SetTexture(AssetRef<Texture> texture) {
    m_texture = std::move(texture);
    ++m_materialVersion;
}

void MeshRenderer::SetStatic(bool isStatic) {
    m_isStatic = isStatic;
    ++m_materialVersion;
}

BoundingSphere MeshRenderer::WorldBounds() const {
    const MeshData& mesh = BuiltInMesh(m_mesh);
    const glm::mat4& toWorld = Node().LocalToWorld();
    glm::vec3 centreLocal = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    glm::vec3 halfLocal = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    // The box's half diagonal under the node's linear part bounds every vertex.
    glm::vec3 halfWorld = glm::abs(glm::vec3(toWorld[0])) * halfLocal.x + glm::abs(glm::vec3(toWorld[1])) * halfLocal.y +
                          glm::abs(glm::vec3(toWorld[2])) * halfLocal.z;
    return {glm::vec3(toWorld * glm::vec4(centreLocal, 1.0f)), glm::length(halfWorld)};
}

}  // namespace engine
