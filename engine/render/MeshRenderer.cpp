/*
 * Keeps a mesh renderer's settings and passes changes on to the merged static geometry it belongs
 * to, if there is one. The setters and the node's move callback both end in NoteChanged, while a
 * change of the static flag goes through the render system instead.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/engine/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticGeometry.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
    if (m_staticGeometry != nullptr) m_staticGeometry->Remove(*this);
}

void MeshRenderer::SetMesh(PrimitiveMesh mesh) {
    m_mesh = mesh;
    NoteMaterialChange();
}

void MeshRenderer::SetColor(const glm::vec4& color) {
    m_color = color;
    NoteMaterialChange();
}

void MeshRenderer::SetTexture(AssetRef<Texture> texture) {
    m_texture = std::move(texture);
    NoteMaterialChange();
}

// Before registration only the flag is stored; afterwards the flag is already new when the render
// system refiles the renderer.
void MeshRenderer::SetStatic(bool isStatic) {
    if (m_isStatic == isStatic) return;
    m_isStatic = isStatic;
    if (!registeredWithRenderSystem) return;
    if (auto* system = Engine::Current().System<RenderSystem>()) system->RefileRenderer(*this);
}

// Keeps the renderer listening to its node exactly while it has a geometry, which lets OnNodeMoved
// use the pointer unchecked.
void MeshRenderer::JoinStaticGeometry(StaticGeometry* geometry) {
    if (geometry == m_staticGeometry) return;
    if (m_staticGeometry != nullptr) Node().RemoveListener(*this);
    m_staticGeometry = geometry;
    if (m_staticGeometry != nullptr) Node().AddListener(*this);
}

void MeshRenderer::OnNodeMoved(PositionNode&) { m_staticGeometry->NoteChanged(*this); }

void MeshRenderer::NoteMaterialChange() {
    if (m_staticGeometry != nullptr) m_staticGeometry->NoteChanged(*this);
}

BoundingSphere MeshRenderer::WorldBounds() const {
    const MeshData& mesh = BuiltInMesh(m_mesh);
    const glm::mat4& toWorld = Node().LocalToWorld();
    glm::vec3 centreLocal = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    glm::vec3 halfLocal = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    // The box's half diagonal under the node's linear part bounds every vertex.
    glm::vec3 halfWorld = glm::abs(glm::vec3(toWorld[0])) * halfLocal.x +
                          glm::abs(glm::vec3(toWorld[1])) * halfLocal.y + glm::abs(glm::vec3(toWorld[2])) * halfLocal.z;
    // The radius is the half diagonal of the world-aligned box, so rotation can loosen it: a unit
    // box turned 45° about Y gets about 1.12 instead of 0.87.
    return {glm::vec3(toWorld * glm::vec4(centreLocal, 1.0f)), glm::length(halfWorld)};
}

}  // namespace engine
