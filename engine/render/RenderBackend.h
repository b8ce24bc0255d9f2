#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/UiDrawList.h"

#include <glm/glm.hpp>

#include <cstdint>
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
    // False for a backend that puts nothing on a screen: the render system then prepares
    // only what has effects outside the picture (the visibility hooks).
    virtual bool DrawsPixels() const { return true; }
};

// Consecutive runs of quads sharing a texture, as the backends draw them.
struct UiRun {
    const Texture* texture;
    std::size_t firstQuad;
    std::size_t quadCount;
};
std::vector<UiRun> SplitUiRuns(const UiDrawList& list);
// How many runs SplitUiRuns would make, without making them.
int CountUiRuns(const UiDrawList& list);

// Draws nothing; counts the draw calls a real backend would make.
class HeadlessRenderBackend : public RenderBackend {
public:
    void BeginFrame(glm::ivec2) override {
        m_drawCalls = 0;
        m_triangles = 0;
    }
    void DrawCameraPass(const CameraPass& pass) override {
        for (const GeometryBatch& batch : pass.batches) {
            if (batch.indexCount == 0) continue;
            ++m_drawCalls;
            m_triangles += static_cast<int>(batch.indexCount / 3);
        }
    }
    void DrawUi(const UiDrawList& list, glm::ivec2) override {
        m_drawCalls += CountUiRuns(list);
        m_triangles += static_cast<int>(list.quads.size() * 2);
    }
    bool ReadFrame(std::vector<std::uint8_t>&, glm::ivec2&) override { return false; }
    int DrawCallCount() const override { return m_drawCalls; }
    int TriangleCount() const override { return m_triangles; }
    bool DrawsPixels() const override { return false; }

private:
    int m_drawCalls = 0;
    int m_triangles = 0;
};

}  // namespace engine
