#pragma once

#include "engine/render/GlObjects.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Draws with OpenGL ES 3.0 or OpenGL 3.3 core into the current context: one lit, fogged,
// textured shader for meshes, sky, particles and UI. Texture pixels are uploaded on first
// use and again when their version changes, and deleted when the texture is freed (or the
// backend goes); the merged static geometry is kept in buffers of its own; everything else
// is streamed each frame.
class GlRenderBackend : public RenderBackend, private TextureGpuOwner {
public:
    // Throws std::runtime_error when the shaders do not build.
    GlRenderBackend();
    ~GlRenderBackend() override;

    static bool HasCurrentContext();

    void BeginFrame(glm::ivec2 screenPixels) override;
    void DrawCameraPass(const CameraPass& pass) override;
    void DrawUi(const UiDrawList& list, glm::ivec2 screenPixels) override;
    bool ReadFrame(std::vector<std::uint8_t>& rgbaTopDown, glm::ivec2& sizePixels) override;
    int DrawCallCount() const override { return m_drawCalls; }
    int TriangleCount() const override { return m_triangles; }
    // Textures with an uploaded copy.
    std::size_t LiveTextureCount() const { return m_textures.size(); }

private:
    struct Geometry {
        GlVertexArray vertexArray;
        GlBuffer vertexBuffer;
        GlBuffer indexBuffer;
        std::uint64_t version = 0;
    };
    struct TextureSlot {
        std::uint64_t version = 0;
        GlTexture name;
    };

    static void SetUpVertexLayout(Geometry& geometry);
    Geometry& GeometryFor(const GeometryBatch& batch);
    void Upload(Geometry& geometry, const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices);
    GLuint TextureName(const Texture* texture);
    void ApplyState(const DrawState& state);
    void SetLighting(const LightingState& lighting, const glm::vec3& cameraPosition);
    void ReleaseTexture(const Texture& texture) override;

    std::unique_ptr<GlProgram> m_program;
    GLint m_uViewProjection = -1, m_uTexture = -1, m_uLit = -1, m_uFogged = -1, m_uLightDirection = -1,
          m_uLightColor = -1, m_uAmbient = -1, m_uFogColor = -1, m_uFogRange = -1, m_uCameraPosition = -1;
    Geometry m_stream;
    std::map<std::uint64_t, Geometry> m_cached;
    std::unordered_map<const Texture*, TextureSlot> m_textures;  // each one's gpuOwner is this
    GlTexture m_white;
    std::vector<MeshVertex> m_uiVertices;
    std::vector<std::uint32_t> m_uiIndices;
    glm::ivec2 m_screen{0};
    int m_drawCalls = 0;
    int m_triangles = 0;
};

}  // namespace engine
