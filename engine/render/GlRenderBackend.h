#pragma once

#include "engine/render/GlObjects.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Draws with OpenGL ES 3.0 or OpenGL 3.3 core into the current context. Each draw state gets
// the cheapest shader that draws it (textured or not, lit or not, fogged or not, at the far
// plane), built on first use. Texture pixels are uploaded on first use and again when their
// version changes, and deleted when the texture is freed (or the backend goes); the merged
// static geometry is kept in buffers of its own; everything else is appended each frame to one
// vertex and one index buffer that only grow.
class GlRenderBackend : public RenderBackend, private TextureGpuOwner {
public:
    // Throws std::runtime_error when a shader does not build.
    GlRenderBackend();
    ~GlRenderBackend() override;

    static bool HasCurrentContext();

    void BeginFrame(glm::ivec2 screenPixels) override;
    void DrawCameraPass(const CameraPass& pass) override;
    void DrawUi(const UiDrawList& list, glm::ivec2 screenPixels) override;
    bool ReadFrame(std::vector<std::uint8_t>& rgbaTopDown, glm::ivec2& sizePixels) override;
    int DrawCallCount() const override { return m_drawCalls; }
    int TriangleCount() const override { return m_triangles; }
    int BufferAllocationCount() const override { return m_allocations; }
    // Textures with an uploaded copy.
    std::size_t LiveTextureCount() const { return m_textures.size(); }
    // Shader programs built so far, each variant once.
    int BuiltProgramCount() const { return m_builtPrograms; }
    // Whether every draw state the renderer can ask for has been drawn once already: from the
    // second frame on, a few each frame, so that no later frame waits for a shader to build.
    bool IsWarmedUp() const { return m_warmUpNext >= WarmUpDraws().size(); }

private:
    struct Geometry {
        GlVertexArray vertexArray;
        GlBuffer vertexBuffer;
        GlBuffer indexBuffer;
        std::uint64_t version = 0;
    };
    struct TextureSlot {
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        bool alphaOnly = false;  // kept as one channel
        GlTexture name;
    };
    // One shader variant and where its uniforms are.
    struct Program {
        std::unique_ptr<GlProgram> program;
        GLint uViewProjection = -1, uLightDirection = -1, uLightColor = -1, uAmbient = -1, uFogColor = -1,
              uFogRange = -1, uCameraPosition = -1;
        std::uint64_t uniformsSerial = 0;  // the pass whose uniforms it holds
    };
    // What the uniforms of the pass being drawn are.
    struct PassUniforms {
        glm::mat4 viewProjection{1.0f};
        LightingState lighting;
        glm::vec3 cameraPosition{0.0f};
        std::uint64_t serial = 0;
    };
    // kSomePlain: a UI run whose plain quads (normal z 0) do not sample its texture.
    enum VariantBits : unsigned {
        kTextured = 1,
        kLit = 2,
        kFogged = 4,
        kAtFarPlane = 8,
        kSomePlain = 16,
        kVariantCount = 32
    };

    // Uneven: a size that is not a power of two.
    enum class WarmTexture { None, Colour, ColourUneven, Coverage, CoverageUneven };
    struct WarmUpDraw {
        DrawState state;  // its texture is WarmTexture's
        WarmTexture texture = WarmTexture::None;
        bool fog = false;  // the scene's
        unsigned extraVariant = 0;
    };
    // What the warm-up draws with (a texture of each kind but None); gone once it is over.
    struct WarmUp {
        Geometry geometry;
        std::array<GlTexture, 4> textures;
    };
    static constexpr int kWarmUpDrawsPerFrame = 2;

    static void SetUpVertexLayout(Geometry& geometry);
    static const std::vector<WarmUpDraw>& WarmUpDraws();
    void WarmUpSome();
    void StartWarmUp();
    GLuint WarmUpTexture(WarmTexture texture) const;
    std::unique_ptr<WarmUp> MakeWarmUp();
    void BeginPass(const glm::mat4& viewProjection, const LightingState& lighting, const glm::vec3& cameraPosition);
    void EnsureCleared();
    void Clear(GLbitfield buffers, const glm::vec4& color);
    Program& ProgramFor(unsigned variant);
    void UseProgram(unsigned variant);
    // Binds the geometry of a batch; the index offset in bytes of its first index.
    std::size_t BindGeometry(const GeometryBatch& batch);
    std::size_t Stream(const std::vector<MeshVertex>& vertices, const std::uint32_t* indices, std::size_t indexCount);
    void Upload(Geometry& geometry, const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices);
    GLuint TextureName(const Texture* texture);
    void UploadPixels(TextureSlot& slot, const Texture& texture);
    void ApplyState(const DrawState& state, unsigned extraVariant = 0);
    unsigned VariantFor(GLuint texture, const DrawState& state, unsigned extraVariant, bool sceneFog) const;
    void SetUpDraw(GLuint texture, const DrawState& state, unsigned extraVariant);
    void ReleaseTexture(const Texture& texture) override;

    std::array<Program, kVariantCount> m_programs;
    GLuint m_currentProgram = 0;
    PassUniforms m_pass;
    DrawState m_applied;          // the state the context is in, while m_appliedValid
    unsigned m_appliedExtra = 0;
    bool m_appliedValid = false;
    Geometry m_stream;
    StreamSpace m_streamSpace;
    std::vector<std::uint32_t> m_rebased;  // streamed indices moved to their place in the buffer
    std::map<std::uint64_t, Geometry> m_cached;
    std::unordered_map<const Texture*, TextureSlot> m_textures;  // each one's gpuOwner is this
    GlTexture m_white;
    std::vector<MeshVertex> m_uiVertices;
    std::vector<std::uint32_t> m_uiIndices;
    UiBatcher m_uiBatcher;
    glm::ivec2 m_screen{0};
    bool m_cleared = false;
    int m_drawCalls = 0;
    int m_triangles = 0;
    int m_allocations = 0;
    int m_builtPrograms = 0;
    int m_framesBegun = 0;
    std::size_t m_warmUpNext = 0;
    std::unique_ptr<WarmUp> m_warmUp;
};

}  // namespace engine
