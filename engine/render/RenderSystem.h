#pragma once

#include "engine/core/Handle.h"
#include "engine/engine/EngineSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScreenCover.h"
#include "engine/render/StaticGeometry.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace engine {

class Camera;
class DirectionalLight;
class Engine;
class Frustum;
class MeshRenderer;
class Renderer;
class SceneLighting;
class SceneManager;
class SceneObject;

// What the last frame cost and drew.
struct RenderStats {
    int camerasDrawn = 0;
    int renderersConsidered = 0;  // summed over cameras
    int renderersVisible = 0;     // summed over cameras
    int drawCalls = 0;
    int triangles = 0;
    int staticBatches = 0;
    int uiQuads = 0;
    int bufferAllocations = 0;       // vertex and index buffers the backend (re)allocated
    bool screenCovered = false;      // a UI quad hid the whole screen: nothing below it was drawn
    double ownCpuSeconds = 0.0;      // culling, hooks and batching, without the backend
    double backendCpuSeconds = 0.0;  // time spent inside the backend (GL calls)
};

// Draws the frame: every active camera in ascending depth order (cull, visibility hooks of
// the visible renderers' objects, then opaque geometry, the sky behind it, blended geometry
// and particles),
// then the UI quads of Engine::UiDraw() on top, which it clears.
//
// When a UI quad surely hides the whole screen under opaque pixels (ScreenCover), what lies
// below it is not drawn: the cameras only run their visibility hooks (as headless) and the UI
// is drawn from that quad up, with no clear before it. The picture is the same.
//
// With a backend that draws nothing (headless) only what has an effect is done: per camera,
// the renderers of objects with a component that hears camera draws
// (Component::HearsCameraDraws, known from its type) are culled and their hooks called exactly
// as when drawing; other renderers, lighting and batching are skipped, and the stats count
// only the renderers culled. SetPrepareHeadlessFrames(true) prepares headless frames in full.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    // Writes the screenshot asked for with SetScreenshotOnExit.
    ~RenderSystem() override;

    // The GL backend when a GL context is current (a window was opened), else the headless one.
    static std::unique_ptr<RenderBackend> MakeBackend(Engine& engine);

    void OnRender(Engine& engine) override;

    // Keeps a copy of every drawn frame and writes the last one as a PNG file when the system
    // goes (at engine shutdown). An error names the file when it cannot be written or when no
    // frame was drawn (a headless run).
    void SetScreenshotOnExit(std::filesystem::path file);
    // Writes the last kept frame now; false (with the error in the log) when there is none or
    // the file cannot be written. Frames are kept only after SetScreenshotOnExit or KeepFrames.
    bool SaveLastFrame(const std::filesystem::path& file) const;
    void KeepFrames(bool keep) { m_keepFrames = keep; }
    // The last kept frame, RGBA8 rows from top to bottom (empty when none).
    const std::vector<std::uint8_t>& LastFramePixels() const { return m_lastFrame; }
    glm::ivec2 LastFrameSize() const { return m_lastFrameSize; }

    const RenderStats& Stats() const { return m_stats; }
    RenderBackend& Backend() { return *m_backend; }
    // Draws with another backend from the next frame (the window's, once it opens; tests look
    // at what a frame hands it).
    void SetBackend(std::unique_ptr<RenderBackend> backend) { m_backend = std::move(backend); }

    // Headless runs: cull every renderer and build every batch as if drawing (for tests and
    // tools that look at what would be drawn). Off by default; no effect when drawing.
    void SetPrepareHeadlessFrames(bool prepare) { m_prepareHeadless = prepare; }
    // Whether frames are prepared in full: the backend draws, or headless preparation is on.
    bool PreparesFullFrames() const { return m_prepareHeadless || m_backend->DrawsPixels(); }

    // Whether what a screen cover hides is left undrawn (on by default); off draws it all, to
    // compare pictures and to measure what the skipping saves.
    void SetSkipsCovered(bool skips) { m_skipsCovered = skips; }

    // Renderer side: while a renderer is active and enabled it is listed here (it leaves the
    // list when deactivated or freed). Static mesh renderers go to the static batches.
    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);
    // A listed mesh renderer became static or moving.
    void RefileRenderer(MeshRenderer& renderer);
    const StaticGeometry& Static() const { return m_static; }
    // Camera side: likewise for active and enabled cameras, in the order they became so.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    const std::vector<Camera*>& ActiveCameras() const { return m_cameras; }

    static constexpr const char* kNoFrameToSave = "screenshot {0}: no frame was drawn (headless run)";
    static constexpr const char* kCannotWriteScreenshot = "screenshot {0}: cannot write the file";

private:
    struct StreamGeometry {
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    using DynamicKey = std::tuple<const Texture*, bool>;

    void SortCamerasByDepth();
    void FindLightingComponents(const SceneManager& scenes);
    LightingState CurrentLighting(Engine& engine);
    void DrawCamera(Engine& engine, Camera& camera, glm::ivec2 screenPixels, bool first, const LightingState& lighting);
    void HookCamera(Engine& engine, Camera& camera, glm::ivec2 screenPixels);
    // The active and enabled of these that the frustum touches go to visible; returns how many were active.
    static int Cull(const std::vector<Renderer*>& renderers, const Frustum& frustum, std::vector<Renderer*>& visible);
    void CallHooks(Camera& camera);
    const std::vector<Renderer*>& ListeningRenderers(Engine& engine);
    void BuildBatches(Camera& camera, const Frustum& frustum, CameraPass& pass);
    void AddSkies(CameraPass& pass);
    void AddStaticBatches(const Frustum& frustum, CameraPass& pass);
    void AddDynamicMeshes(CameraPass& pass);
    void AddParticles(const Camera& camera, CameraPass& pass);
    StreamGeometry& NextStream();
    // The quads of ui from the one at cover up, in a list of the system's own.
    const UiDrawList& FromCover(const UiDrawList& ui, std::size_t cover);
    void KeepFrame();

    std::unique_ptr<RenderBackend> m_backend;
    std::vector<Renderer*> m_renderers;  // every listed renderer, in the order they came
    std::vector<Renderer*> m_moving;     // the listed renderers not in the static batches
    std::vector<Renderer*> m_listening;  // of objects that hear camera draws, in listed order
    bool m_listeningStale = true;
    std::uint64_t m_listeningRevision = 0;  // the scenes' hierarchy revision m_listening is of
    std::vector<Camera*> m_cameras;         // kept in depth order at each frame's start
    std::vector<Camera*> m_frameCameras;    // this frame's, as listed when it began
    bool m_prepareHeadless = false;
    bool m_skipsCovered = true;
    const DirectionalLight* m_light = nullptr;  // the first active ones, found by hierarchy revision
    const SceneLighting* m_sceneLighting = nullptr;
    std::uint64_t m_lightingRevision = 0;
    bool m_lightingFound = false;
    StaticGeometry m_static;
    std::vector<Renderer*> m_visible;           // this camera's visible moving renderers
    std::vector<Renderer*> m_hookVisible;       // this camera's visible renderers of listening objects
    std::vector<SceneObject*> m_hookedObjects;  // objects whose hooks ran for this camera
    std::vector<Component*> m_hookScratch;
    std::deque<StreamGeometry> m_streams;  // per-camera scratch geometry, reused (stable addresses)
    std::size_t m_streamsUsed = 0;
    std::map<DynamicKey, std::size_t> m_dynamicSlots;
    std::vector<std::pair<DynamicKey, StreamGeometry*>> m_dynamicGroups;
    RenderStats m_stats;
    static constexpr std::uint64_t kCoveredRevisions = std::uint64_t{1} << 63;
    ScreenCover m_cover;
    UiDrawList m_coveredUi;  // a covered frame's quads from the cover up
    std::uint64_t m_coveredRevision = 0;
    std::uint64_t m_coveredSource = 0;  // the revision of the engine's list it was copied from
    std::size_t m_coveredFrom = 0;      // the cover's index in that list
    std::filesystem::path m_screenshotFile;
    bool m_keepFrames = false;
    std::vector<std::uint8_t> m_lastFrame;
    glm::ivec2 m_lastFrameSize{0};
};

}  // namespace engine
