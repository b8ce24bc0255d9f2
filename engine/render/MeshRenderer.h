#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/render/MeshData.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/PositionNode.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class StaticGeometry;

// Draws one built-in mesh with a simple lit material: a colour, an optional texture (a PNG of
// the resource folder), lit by the scene's directional light and ambient, with the scene's fog.
// Static renderers are merged with every other static renderer of the same texture into a few
// draw calls; they are expected not to move (moving one rebuilds its part of the merged geometry).
class MeshRenderer : public Renderer, private NodeListener {
public:
    // Leaves the merged geometry before the renderer part goes.
    ~MeshRenderer() override;

    static void Describe(ComponentDescriptor<MeshRenderer>& d) {
        d.Field("mesh", &MeshRenderer::m_mesh)
            .Field("color", &MeshRenderer::m_color)
            .Field("texture", &MeshRenderer::m_texture)
            .Field("isStatic", &MeshRenderer::m_isStatic)
            .Field("castShadow", &MeshRenderer::m_castShadow);
    }

    PrimitiveMesh Mesh() const { return m_mesh; }
    void SetMesh(PrimitiveMesh mesh);
    const glm::vec4& Color() const { return m_color; }
    void SetColor(const glm::vec4& color);
    const AssetRef<Texture>& GetTexture() const { return m_texture; }
    void SetTexture(AssetRef<Texture> texture);
    bool IsStatic() const { return m_isStatic; }
    void SetStatic(bool isStatic);
    // Kept for content; the renderer draws no shadow maps (blob shadows are objects of their own).
    bool CastShadow() const { return m_castShadow; }
    void SetCastShadow(bool cast) { m_castShadow = cast; }
    // Alpha below 1 draws blended after the opaque geometry.
    bool IsTransparent() const { return m_color.a < 0.999f; }

    BoundingSphere WorldBounds() const override;

    // Render system side: the merged geometry this static renderer is part of (nullptr: none).
    // While in one it tells it of its moves and material changes.
    void JoinStaticGeometry(StaticGeometry* geometry);

private:
    void OnNodeMoved(PositionNode& node) override;
    void NoteMaterialChange();

    PrimitiveMesh m_mesh = PrimitiveMesh::Box;
    glm::vec4 m_color{1.0f};
    AssetRef<Texture> m_texture;
    bool m_isStatic = false;
    bool m_castShadow = true;
    StaticGeometry* m_staticGeometry = nullptr;
};

}  // namespace engine
