#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/UiDrawList.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <vector>

namespace engine {

class Texture;

// How one batch of triangles is drawn.
struct DrawState {
    const Texture* texture = nullptr;  // nullptr: plain white
    bool lit = true;                   // directional light and ambient
    bool fogged = true;
    bool blended = false;              // alpha blending, no depth writes
    bool depthTested = true;
    bool cullBackFaces = true;
    // Drawn at the far plane where nothing is drawn yet (the sky, after the opaque geometry).
    bool atFarPlane = false;
    bool operator==(const DrawState&) const = default;

    // The states the renderer draws with, and nothing else (a backend may prepare for each).
    static DrawState ForMesh(const Texture* texture, bool blended) {
        DrawState state;
        state.texture = texture;
        state.blended = blended;
        return state;
    }
    static DrawState ForSky() { return {nullptr, false, false, false, true, false, true}; }
    static DrawState ForParticles() { return {nullptr, false, true, true, true, false}; }
    // Quads may be mirrored by negative scales, so nothing is culled.
    static DrawState ForUi(const Texture* texture) { return {texture, false, false, true, false, false}; }
};

// Triangles in world space with their draw state. Geometry with a non-zero cacheId is kept
// by the backend between frames and uploaded again only when cacheVersion changes (the merged
// static geometry); the rest is streamed every frame.
struct GeometryBatch {
    DrawState state;
    const std::vector<MeshVertex>* vertices = nullptr;
    const std::vector<std::uint32_t>* indices = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint64_t cacheId = 0;
    std::uint64_t cacheVersion = 0;
};

struct LightingState {
    glm::vec3 lightDirectionWorld{0.0f, -1.0f, 0.0f};  // the way the light travels
    glm::vec3 lightColor{0.0f};                         // colour × intensity; black without a light
    glm::vec3 ambientColor{0.4f};
    bool fogEnabled = false;
    glm::vec3 fogColor{0.0f};
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
};

// Everything one camera draws, in order.
struct CameraPass {
    glm::ivec4 viewportPixels{0};  // x, y, width, height
    glm::vec4 clearColor{0.0f};
    bool clearColorBuffer = true;  // false: draw over the previous camera, clearing only depth
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPositionWorld{0.0f};
    LightingState lighting;
    std::vector<GeometryBatch> batches;
};

// Draws prepared frames. The GL backend draws into the window; the headless one draws
// nothing but counts what it was given.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame(glm::ivec2 screenPixels) = 0;
    virtual void DrawCameraPass(const CameraPass& pass) = 0;
    // UI quads in screen pixels (origin bottom left), back to front, batched by texture.
    virtual void DrawUi(const UiDrawList& list, glm::ivec2 screenPixels) = 0;
    // The frame just drawn as RGBA8 rows from top to bottom; false when nothing is drawn.
    virtual bool ReadFrame(std::vector<std::uint8_t>& rgbaTopDown, glm::ivec2& sizePixels) = 0;
    // Draw calls issued (or that would have been issued) since BeginFrame.
    virtual int DrawCallCount() const = 0;
    // Triangles in those draw calls.
    virtual int TriangleCount() const = 0;
    // Buffers (re)allocated since BeginFrame: none once streamed geometry fits what earlier
    // frames needed and the cached geometry is unchanged.
    virtual int BufferAllocationCount() const = 0;
    // False for a backend that puts nothing on a screen: the render system then prepares
    // only what has effects outside the picture (the visibility hooks).
    virtual bool DrawsPixels() const { return true; }
};

// A run of UI quads drawn with one texture in one call; its plain quads (no texture of their
// own) do not sample it.
struct UiRun {
    const Texture* texture;  // nullptr: every quad of the run is plain
    std::size_t firstQuad;  // into UiBatcher::Order()
    std::size_t quadCount;
};

// Puts a frame's UI quads into as few runs of one texture as keep the picture: a textured
// quad joins the last earlier run of its texture (or of plain quads only) when it overlaps no
// quad drawn after that run (quads that do not overlap may be drawn in either order); a plain
// quad joins the last run. Keeps its storage from frame to frame.
//
// The runs follow from the quads' textures in order and from the overlaps each quad's walk back
// over the runs before it met, and nothing else. So the list it batched last, given again, keeps
// its runs; so does a patch of it whose rewritten quads kept their textures and, if they moved
// (a few at most), leave every walk that can meet them going where it went.
class UiBatcher {
public:
    // Moved quads walked again before batching anew is the cheaper way.
    static constexpr std::size_t kMostMovedQuadsKept = 8;

    const std::vector<UiRun>& Batch(const UiDrawList& list);
    // Quad indices of the list in drawing order, run after run.
    const std::vector<std::uint32_t>& Order() const { return m_order; }
    const std::vector<UiRun>& Runs() const { return m_runs; }
    // How many times the runs were made anew rather than kept, for tests and tools.
    std::uint64_t Batchings() const { return m_batchings; }

private:
    static constexpr std::uint32_t kNever = UINT32_MAX;
    struct Box {
        glm::vec2 low;
        glm::vec2 high;
        static Box Of(const UiQuad& quad);
        bool Overlaps(const Box& other) const;
        Box With(const Box& other) const { return {glm::min(low, other.low), glm::max(high, other.high)}; }
        bool operator==(const Box&) const = default;
        bool Finite() const;
    };
    // A quad as last batched (or kept).
    struct Placed {
        Box box;
        const Texture* texture;
        std::uint32_t group;         // the run it joined
        std::uint32_t groupsBefore;  // runs made of the quads before it
    };
    struct Group {
        const Texture* texture;
        std::uint32_t texturedFrom;  // the first textured quad in it (kNever: plain only)
        Box bounds;
        std::vector<std::uint32_t> quads;  // ascending
    };
    struct Walk {
        std::uint32_t group;  // groupsBefore: a new run
        std::uint32_t low;
    };
    bool PatchKeepsRuns(const UiDrawList& list);
    bool WalksUnchanged();
    bool WalksAgainTheSame(std::size_t quad);
    void BatchAnew(const UiDrawList& list);
    Walk WalkBack(std::size_t quad, const Box& box, const Texture* texture) const;
    bool OverlapsGroupBefore(const Group& group, const Box& box, std::size_t quad) const;

    std::vector<Group> m_groups;  // only the first m_groupCount are the last batching's
    std::size_t m_groupCount = 0;
    std::vector<Placed> m_placed;
    // By quad, the lowest run its walk depended on (groupsBefore: none); apart, as a patch scans them.
    std::vector<std::uint32_t> m_walkLows;
    std::vector<std::uint32_t> m_moved;
    bool m_batched = false;
    std::uint64_t m_revision = 0;  // of the list batched or kept last
    std::uint64_t m_batchings = 0;
    std::vector<std::uint32_t> m_order;
    std::vector<UiRun> m_runs;
};

// Room for the geometry a frame streams: appended into a vertex and an index buffer that only
// grow (to twice what was asked), so frames needing no more than an earlier one allocate nothing.
class StreamSpace {
public:
    struct Placement {
        std::size_t vertexOffsetBytes;
        std::size_t indexOffsetBytes;
        bool vertexBufferGrew;  // allocate it anew at VertexCapacityBytes()
        bool indexBufferGrew;
    };
    void BeginFrame() {
        m_vertexUsed = 0;
        m_indexUsed = 0;
    }
    Placement Append(std::size_t vertexBytes, std::size_t indexBytes);
    std::size_t VertexCapacityBytes() const { return m_vertexCapacity; }
    std::size_t IndexCapacityBytes() const { return m_indexCapacity; }

private:
    static bool Grow(std::size_t needed, std::size_t& capacity);
    std::size_t m_vertexUsed = 0, m_indexUsed = 0;
    std::size_t m_vertexCapacity = 0, m_indexCapacity = 0;
};

// Draws nothing; counts the draw calls, triangles and buffer allocations a real backend would
// make (it streams and caches geometry the way the GL backend does).
class HeadlessRenderBackend : public RenderBackend {
public:
    void BeginFrame(glm::ivec2) override;
    void DrawCameraPass(const CameraPass& pass) override;
    void DrawUi(const UiDrawList& list, glm::ivec2) override;
    bool ReadFrame(std::vector<std::uint8_t>&, glm::ivec2&) override { return false; }
    int DrawCallCount() const override { return m_drawCalls; }
    int TriangleCount() const override { return m_triangles; }
    int BufferAllocationCount() const override { return m_allocations; }
    bool DrawsPixels() const override { return false; }

private:
    void CountStream(std::size_t vertexBytes, std::size_t indexBytes);

    int m_drawCalls = 0;
    int m_triangles = 0;
    int m_allocations = 0;
    StreamSpace m_stream;
    std::map<std::uint64_t, std::uint64_t> m_cachedVersions;
    UiBatcher m_ui;
};

}  // namespace engine
