/*
 * Turns the registered cameras and renderers into backend passes once per frame, then hands the UI
 * quads over on top. Renderers and cameras enter and leave through flag-guarded add and remove
 * calls, and OnRender reads those lists. A frame takes either the full path, where DrawCamera
 * culls, runs hooks, builds batches and submits a pass, or the hook path, where HookCamera culls
 * just the listening renderers. The batches hold pointers into scratch streams and static geometry
 * owned by the system, so a pass has to be submitted before the next camera's batches are built.
 * Hierarchy revisions decide when the cached lights and listener list are searched for again.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/ScreenCover.h"
#include "engine/render/Sky.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace engine {

namespace {

constexpr int kSkyRings = 24;
constexpr int kSkySegments = 24;

using SteadyClock = std::chrono::steady_clock;

double Seconds(SteadyClock::duration span) { return std::chrono::duration<double>(span).count(); }

// The steady clock does not follow changes to the system time, so a measured span cannot come out
// negative.
double SecondsSince(SteadyClock::time_point start) { return Seconds(SteadyClock::now() - start); }

// Built on the first call and then shared by the skies of later frames; AddSkies copies from it
// and leaves it unchanged.
const MeshData& SkyMesh() {
    static const MeshData mesh = MakeSphereMesh(kSkyRings, kSkySegments, 0.5f);
    return mesh;
}

}  // namespace

// Takes ownership of the backend, which must not be null: OnRender and PreparesFullFrames
// dereference it without a check.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : m_backend(std::move(backend)) {}

RenderSystem::~RenderSystem() {
    // Saving comes first because it needs m_lastFrame, which is freed with the other members after
    // this body. A failed save is logged by SaveLastFrame and does not stop the shutdown.
    if (!m_screenshotFile.empty()) SaveLastFrame(m_screenshotFile);
    // Whatever outlives the system must not try to leave its lists.
    for (Renderer* renderer : m_renderers) renderer->registeredWithRenderSystem = false;
    for (Camera* camera : m_cameras) camera->registeredWithRenderSystem = false;
}

std::unique_ptr<RenderBackend> RenderSystem::MakeBackend(Engine& engine) {
    // The platform is asked first, so a headless run never queries for a GL context. A windowed
    // run without a current context also gets the headless backend.
    if (!engine.GetPlatform().IsHeadless() && GlRenderBackend::HasCurrentContext()) {
        return std::make_unique<GlRenderBackend>();
    }
    return std::make_unique<HeadlessRenderBackend>();
}

void RenderSystem::SetScreenshotOnExit(std::filesystem::path file) {
    m_screenshotFile = std::move(file);
    // Frames must be kept from now on, because the destructor can write just what KeepFrame has
    // already copied.
    m_keepFrames = true;
}

bool RenderSystem::SaveLastFrame(const std::filesystem::path& file) const {
    if (m_lastFrame.empty()) {
        Log::ErrorFormat(kNoFrameToSave, file.string());
        return false;
    }
    if (!WritePngFile(file, m_lastFrameSize.x, m_lastFrameSize.y, m_lastFrame)) {
        Log::ErrorFormat(kCannotWriteScreenshot, file.string());
        return false;
    }
    return true;
}

void RenderSystem::AddRenderer(Renderer& renderer) {
    // The flag on the renderer stands for membership, so a second add is a no-op and spares a
    // search of the list.
    if (renderer.registeredWithRenderSystem) return;
    renderer.registeredWithRenderSystem = true;
    m_renderers.push_back(&renderer);
    // The new renderer's object may hear camera draws, and the hierarchy revision alone need not
    // show that the list of renderers changed.
    m_listeningStale = true;
    auto* mesh = ComponentCast<MeshRenderer>(&renderer);
    if (mesh != nullptr && mesh->IsStatic()) {
        m_static.Add(*mesh);
    } else {
        m_moving.push_back(&renderer);
    }
}

void RenderSystem::RemoveRenderer(Renderer& renderer) {
    if (!renderer.registeredWithRenderSystem) return;
    renderer.registeredWithRenderSystem = false;
    std::erase(m_renderers, &renderer);
    // The renderer sits in either the moving list or the static batches, and both are told to drop
    // it so that the current filing need not be known here.
    std::erase(m_moving, &renderer);
    m_static.Remove(renderer);
    m_listeningStale = true;
}

// Moves a listed renderer between the moving list and the static batches. m_renderers is
// untouched, so its place in the listener order stays the same.
void RenderSystem::RefileRenderer(MeshRenderer& renderer) {
    if (!renderer.registeredWithRenderSystem) return;
    if (renderer.IsStatic()) {
        std::erase(m_moving, &renderer);
        m_static.Add(renderer);
    } else {
        m_static.Remove(renderer);
        // The search keeps the call repeatable: a renderer entered twice in m_moving would be
        // culled, counted and appended to a stream twice per camera.
        if (std::find(m_moving.begin(), m_moving.end(), &renderer) == m_moving.end()) m_moving.push_back(&renderer);
    }
}

void RenderSystem::AddCamera(Camera& camera) {
    if (camera.registeredWithRenderSystem) return;
    camera.registeredWithRenderSystem = true;
    // Appended at the end whatever its depth; the next OnRender sorts it in. With depths 0 and 1
    // listed, a new camera of depth 0 ends up second, after the older one of equal depth.
    m_cameras.push_back(&camera);
}

void RenderSystem::RemoveCamera(Camera& camera) {
    if (!camera.registeredWithRenderSystem) return;
    camera.registeredWithRenderSystem = false;
    std::erase(m_cameras, &camera);
}

void RenderSystem::OnRender(Engine& engine) {
    auto start = SteadyClock::now();
    // The counters must start at zero because the cameras add to them with +=.
    m_stats = RenderStats{};
    double backendSeconds = 0.0;
    glm::ivec2 screen = engine.ScreenSizePixels();
    SortCamerasByDepth();
    // A hook may add or remove cameras: draw the ones listed when the frame began (and not
    // about to be destroyed).
    m_frameCameras.clear();
    for (Camera* camera : m_cameras) {
        if (camera->IsActiveAndEnabled()) m_frameCameras.push_back(camera);
    }
    std::size_t cameraCount = m_frameCameras.size();
    UiDrawList& ui = engine.UiDraw();
    // With skipping switched off the cover stays empty, so the frame takes the same path as one
    // where no covering quad was found.
    const std::optional<std::size_t> cover = m_skipsCovered ? m_cover.Find(ui, screen) : std::nullopt;
    m_stats.screenCovered = cover.has_value();

    // Under a cover the cameras' pictures cannot show: only their visibility hooks run, as headless.
    if (PreparesFullFrames() && !cover) {
        // Static batches are brought up to date before any camera culls them, and the lighting is
        // worked out once, so the cameras of a frame share both.
        m_static.Update();
        LightingState lighting = CurrentLighting(engine);
        auto backendStart = SteadyClock::now();
        m_backend->BeginFrame(screen);
        backendSeconds += SecondsSince(backendStart);
        for (std::size_t i = 0; i < cameraCount; ++i) {
            DrawCamera(engine, *m_frameCameras[i], screen, i == 0, lighting);
        }
        // DrawCamera has summed its pass times in m_stats.backendCpuSeconds; they join the local
        // total here and the field is overwritten at the end. With 1 ms for BeginFrame, passes of
        // 2 and 3 ms and 1 ms for the UI, the total is 7 ms, and a frame of 10 ms leaves 3 ms as
        // own time.
        backendSeconds += m_stats.backendCpuSeconds;
        m_stats.staticBatches = static_cast<int>(m_static.Batches().size());
    } else {
        m_backend->BeginFrame(screen);
        for (std::size_t i = 0; i < cameraCount; ++i) HookCamera(engine, *m_frameCameras[i], screen);
    }

    // The UI canvases draw over every camera, back to front as the UI system listed them.
    const UiDrawList& drawn = cover ? FromCover(ui, *cover) : ui;
    m_stats.uiQuads = static_cast<int>(drawn.quads.size());
    auto backendStart = SteadyClock::now();
    m_backend->DrawUi(drawn, screen);
    // The frame is read back after the UI is drawn, so the kept picture includes it, and before
    // the end time is taken, so the readback counts as backend time.
    if (m_keepFrames) KeepFrame();
    auto end = SteadyClock::now();
    backendSeconds += Seconds(end - backendStart);

    m_stats.camerasDrawn = static_cast<int>(cameraCount);
    m_stats.drawCalls = m_backend->DrawCallCount();
    m_stats.triangles = m_backend->TriangleCount();
    m_stats.bufferAllocations = m_backend->BufferAllocationCount();
    m_stats.backendCpuSeconds = backendSeconds;
    m_stats.ownCpuSeconds = Seconds(end - start) - backendSeconds;
}

// Relies on the quads being listed back to front, so the cover and what lies over it form the tail
// of the list. With 10 quads and a cover at index 7, quads 7 to 9 are copied. A source revision of
// 0 never counts as unchanged, so such a list is copied on each call.
const UiDrawList& RenderSystem::FromCover(const UiDrawList& ui, std::size_t cover) {
    // A list of its own, so the engine's stays as the UI system wrote it. Made again only when
    // the engine's list or the cover changed; its revisions have the top bit set, so the
    // backend never takes one for a revision of the engine's list, and keeps its runs while it
    // stays the same.
    bool same = ui.revision != 0 && ui.revision == m_coveredSource && cover == m_coveredFrom &&
                m_coveredUi.quads.size() == ui.quads.size() - cover;
    if (same) return m_coveredUi;
    m_coveredUi.Clear();
    m_coveredUi.quads.assign(ui.quads.begin() + static_cast<std::ptrdiff_t>(cover), ui.quads.end());
    // The counter moves on with each copy, so the first copy gets 2^63 + 1 and the second 2^63 +
    // 2, and different contents get different revisions.
    m_coveredUi.revision = kCoveredRevisions | ++m_coveredRevision;
    m_coveredSource = ui.revision;
    m_coveredFrom = cover;
    return m_coveredUi;
}

void RenderSystem::KeepFrame() {
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size{0};
    // Reads into local storage first, so when the backend delivers no frame the previously kept
    // pixels and their size stay together unchanged.
    if (m_backend->ReadFrame(pixels, size)) {
        m_lastFrame = std::move(pixels);
        m_lastFrameSize = size;
    }
}

void RenderSystem::SortCamerasByDepth() {
    // Equal depths keep the order in which the cameras became active. Nearly always sorted
    // already, and a stable sort would allocate its buffer each frame.
    auto byDepth = [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); };
    if (std::is_sorted(m_cameras.begin(), m_cameras.end(), byDepth)) return;
    std::stable_sort(m_cameras.begin(), m_cameras.end(), byDepth);
}

void RenderSystem::FindLightingComponents(const SceneManager& scenes) {
    // Found again only when objects or components came, went or were switched on or off.
    if (m_lightingRevision == scenes.HierarchyRevision() && m_lightingFound) return;
    m_light = scenes.FindFirst<DirectionalLight>();
    m_sceneLighting = scenes.FindFirst<SceneLighting>();
    m_lightingRevision = scenes.HierarchyRevision();
    // Needed beside the revision: m_lightingRevision starts at 0, so without the flag a scene
    // manager still at revision 0 would look already searched and the lights would stay null.
    m_lightingFound = true;
}

// The pointers are cached but Enabled and the values are read again each frame, so a changed
// colour or intensity shows without a new search. Without an enabled light the direction and
// colour keep the LightingState defaults; without enabled scene lighting the fog does too, while
// the ambient colour gets its default here.
LightingState RenderSystem::CurrentLighting(Engine& engine) {
    FindLightingComponents(engine.Scenes());
    LightingState lighting;
    if (const DirectionalLight* light = m_light; light && light->Enabled()) {
        lighting.lightDirectionWorld = glm::normalize(light->Node().Forward());
        lighting.lightColor = glm::vec3(light->Color()) * light->Intensity();
    }
    if (const SceneLighting* scene = m_sceneLighting; scene && scene->Enabled()) {
        lighting.ambientColor = glm::vec3(scene->AmbientColor());
        lighting.fogEnabled = scene->FogEnabled();
        lighting.fogColor = glm::vec3(scene->FogColor());
        lighting.fogStart = scene->FogStart();
        lighting.fogEnd = scene->FogEnd();
    } else {
        lighting.ambientColor = glm::vec3(SceneLighting::kDefaultAmbient);
    }
    return lighting;
}

namespace {

glm::mat4 ViewProjection(const Camera& camera, glm::ivec2 screenPixels) {
    // A 1920 by 1080 screen gives about 1.78. A height of 0 gives 1.0 instead of a division by
    // zero.
    float aspect = screenPixels.y > 0 ? static_cast<float>(screenPixels.x) / static_cast<float>(screenPixels.y) : 1.0f;
    return camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
}

}  // namespace

// Both culls happen before the hooks and the batches are built after them. A hook that changes a
// mesh's colour or texture therefore affects this camera's picture, while the set of visible
// moving renderers is already fixed.
void RenderSystem::DrawCamera(Engine& engine, Camera& camera, glm::ivec2 screenPixels, bool first,
                              const LightingState& lighting) {
    glm::mat4 viewProjection = ViewProjection(camera, screenPixels);
    Frustum frustum(viewProjection);
    m_stats.renderersConsidered += Cull(m_moving, frustum, m_visible);
    m_stats.renderersVisible += static_cast<int>(m_visible.size());
    // The returned count is dropped because listening renderers are also in the moving list or the
    // static batches and are counted there.
    Cull(ListeningRenderers(engine), frustum, m_hookVisible);
    CallHooks(camera);

    CameraPass pass;
    pass.viewportPixels = {0, 0, screenPixels.x, screenPixels.y};
    // The first camera clears the colour; later ones draw over it and clear only the depth.
    pass.clearColor = camera.ClearColor();
    pass.clearColorBuffer = first;
    pass.viewProjection = viewProjection;
    pass.cameraPositionWorld = camera.Node().Position();
    pass.lighting = lighting;
    BuildBatches(camera, frustum, pass);

    auto backendStart = SteadyClock::now();
    // The pass points into the scratch streams, so it has to be drawn before the next camera's
    // BuildBatches starts reusing them.
    m_backend->DrawCameraPass(pass);
    m_stats.backendCpuSeconds += SecondsSince(backendStart);
}

void RenderSystem::HookCamera(Engine& engine, Camera& camera, glm::ivec2 screenPixels) {
    const std::vector<Renderer*>& listening = ListeningRenderers(engine);
    // Nearly every frame has no listener in play: no view volume to build for nobody.
    if (std::none_of(listening.begin(), listening.end(), [](Renderer* r) { return r->IsActiveAndEnabled(); })) {
        // Cleared so that no pointers from an earlier camera or frame remain in the list when the
        // culling is skipped.
        m_hookVisible.clear();
        return;
    }
    // This is the one cull on the hook path, so here its result does go into the stats, unlike in
    // DrawCamera.
    m_stats.renderersConsidered += Cull(listening, Frustum(ViewProjection(camera, screenPixels)), m_hookVisible);
    m_stats.renderersVisible += static_cast<int>(m_hookVisible.size());
    CallHooks(camera);
}

// Two conditions trigger a rebuild: the stale flag for renderers that were added or removed, and
// the revision for components that came or went on their objects. The returned reference is to the
// member list, whose contents change at the next rebuild.
const std::vector<Renderer*>& RenderSystem::ListeningRenderers(Engine& engine) {
    // Listeners come and go with components, which move the hierarchy revision on.
    std::uint64_t revision = engine.Scenes().HierarchyRevision();
    if (!m_listeningStale && revision == m_listeningRevision) return m_listening;
    m_listening.clear();
    for (Renderer* renderer : m_renderers) {
        if (renderer->Owner().HasCameraDrawListeners()) m_listening.push_back(renderer);
    }
    m_listeningStale = false;
    m_listeningRevision = revision;
    return m_listening;
}

int RenderSystem::Cull(const std::vector<Renderer*>& renderers, const Frustum& frustum,
                       std::vector<Renderer*>& visible) {
    // The output is emptied before the input is read, so the two must be different vectors. With
    // five renderers of which one is inactive and three touch the frustum, the result is 4 and
    // visible holds 3.
    visible.clear();
    int considered = 0;
    for (Renderer* renderer : renderers) {
        if (!renderer->IsActiveAndEnabled()) continue;
        ++considered;
        if (frustum.Intersects(renderer->WorldBounds())) visible.push_back(renderer);
    }
    return considered;
}

void RenderSystem::CallHooks(Camera& camera) {
    // Each visible renderer's object hears once per camera; a hook may change what is drawn.
    m_hookedObjects.clear();
    for (Renderer* renderer : m_hookVisible) {
        SceneObject* object = &renderer->Owner();
        // An object with several visible renderers appears several times in m_hookVisible; the
        // search lets the first occurrence through and skips the others.
        if (std::find(m_hookedObjects.begin(), m_hookedObjects.end(), object) != m_hookedObjects.end()) continue;
        m_hookedObjects.push_back(object);
        m_hookScratch.clear();
        for (const auto& component : object->Components()) {
            // The listeners are gathered before any is called, because a hook that adds or removes
            // a component would otherwise change the container this loop is walking.
            if (component->HearsCameraDraws()) m_hookScratch.push_back(component.get());
        }
        for (Component* component : m_hookScratch) {
            // Checked at the moment of the call, since an earlier hook of the same object may have
            // switched this component off.
            if (component->IsActiveAndEnabled()) component->OnBeforeCameraDraw(camera);
        }
    }
}

// Hands out the next scratch stream, adding one when all are in use. Growing a deque at its end
// leaves references to existing elements valid, which the batches depend on. Clearing a vector
// keeps its capacity, so a camera that needs two streams after one that used three allocates no
// new ones.
RenderSystem::StreamGeometry& RenderSystem::NextStream() {
    if (m_streamsUsed == m_streams.size()) m_streams.emplace_back();
    StreamGeometry& stream = m_streams[m_streamsUsed++];
    stream.vertices.clear();
    stream.indices.clear();
    return stream;
}

// Fills the pass and then moves batches that are both blended and depth tested to the end. The
// partition is stable: opaque A, blended B, opaque C becomes A, C, B. A blended batch without
// depth testing counts with the front group and keeps its place there.
void RenderSystem::BuildBatches(Camera& camera, const Frustum& frustum, CameraPass& pass) {
    // Gives all streams back for reuse, which ends the validity of the batches built for the
    // previous camera.
    m_streamsUsed = 0;
    AddStaticBatches(frustum, pass);
    AddDynamicMeshes(pass);
    // The sky after the opaque geometry, at the far plane: only pixels nothing covers shade it.
    AddSkies(pass);
    AddParticles(camera, pass);
    // Blended geometry after everything opaque and the sky, so what lies behind it is already drawn.
    std::stable_partition(pass.batches.begin(), pass.batches.end(),
                          [](const GeometryBatch& batch) { return !batch.state.blended || !batch.state.depthTested; });
}

void RenderSystem::AddSkies(CameraPass& pass) {
    for (Renderer* renderer : m_visible) {
        auto* sky = ComponentCast<Sky>(renderer);
        if (sky == nullptr) continue;
        StreamGeometry& stream = NextStream();
        const MeshData& mesh = SkyMesh();
        AppendTransformedMesh(mesh, sky->Node().LocalToWorld(), 0xffffffffu, stream.vertices, stream.indices);
        // Index i names the same vertex in both arrays because the stream was empty before the
        // mesh was appended. The white passed above is a placeholder replaced here. The height
        // comes from the untransformed normal, so the colour gradient turns with the sky object.
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            stream.vertices[i].colorRgba8 = PackColor(sky->ColorAt(mesh.vertices[i].normal.y));
        }
        GeometryBatch batch;
        batch.state = DrawState::ForSky();
        batch.vertices = &stream.vertices;
        batch.indices = &stream.indices;
        batch.indexCount = static_cast<std::uint32_t>(stream.indices.size());
        pass.batches.push_back(batch);
    }
}

void RenderSystem::AddStaticBatches(const Frustum& frustum, CameraPass& pass) {
    // Culled by batch: a static renderer counts as visible when its batch is.
    m_stats.renderersConsidered += static_cast<int>(m_static.RendererCount());
    for (const StaticGeometry::Batch& staticBatch : m_static.Batches()) {
        if (!frustum.Intersects(staticBatch.bounds)) continue;
        m_stats.renderersVisible += static_cast<int>(staticBatch.members.size());
        GeometryBatch batch;
        batch.state = staticBatch.state;
        // Points straight at the static batch's own arrays, so no vertices are copied per camera.
        // The cache id and version are set for these batches alone; the streamed ones leave them
        // at their defaults.
        batch.vertices = &staticBatch.vertices;
        batch.indices = &staticBatch.indices;
        batch.indexCount = static_cast<std::uint32_t>(staticBatch.indices.size());
        batch.cacheId = staticBatch.cacheId;
        batch.cacheVersion = staticBatch.version;
        pass.batches.push_back(batch);
    }
}

void RenderSystem::AddDynamicMeshes(CameraPass& pass) {
    // Moving meshes are merged on the CPU into one stream per texture and blend mode: on a
    // software rasteriser a draw call costs far more than transforming a few hundred vertices.
    m_dynamicSlots.clear();
    std::vector<std::pair<DynamicKey, StreamGeometry*>>& groups = m_dynamicGroups;
    groups.clear();
    for (Renderer* renderer : m_visible) {
        auto* mesh = ComponentCast<MeshRenderer>(renderer);
        if (mesh == nullptr) continue;
        DynamicKey key{mesh->GetTexture().get(), mesh->IsTransparent()};
        // The map gives the group's index and the vector keeps the groups in the order they were
        // first seen, so draw order does not depend on texture addresses. For opaque meshes with
        // textures A, B, A the slots are 0, 1 and 0 again, giving two batches.
        auto [slot, added] = m_dynamicSlots.try_emplace(key, groups.size());
        if (added) groups.emplace_back(key, &NextStream());
        StreamGeometry& stream = *groups[slot->second].second;
        // Transform and colour are written into the vertices, which is what lets meshes with
        // different positions and colours share one draw.
        AppendTransformedMesh(BuiltInMesh(mesh->Mesh()), mesh->Node().LocalToWorld(), PackColor(mesh->Color()),
                              stream.vertices, stream.indices);
    }
    for (const auto& [key, stream] : groups) {
        GeometryBatch batch;
        batch.state = DrawState::ForMesh(std::get<0>(key), std::get<1>(key));
        batch.vertices = &stream->vertices;
        batch.indices = &stream->indices;
        batch.indexCount = static_cast<std::uint32_t>(stream->indices.size());
        pass.batches.push_back(batch);
    }
}

// Builds one quad per particle and puts the particles of all visible emitters into a single batch.
// The stream is taken when the first non-empty emitter turns up, so without particles neither a
// stream nor a batch is used.
void RenderSystem::AddParticles(const Camera& camera, CameraPass& pass) {
    StreamGeometry* stream = nullptr;
    // The quads are spanned by the camera's own right and up axes, so they face it however it is
    // turned. The normal is its local -Z, pointing back against the view direction.
    glm::quat rotation = camera.Node().Rotation();
    glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    glm::vec3 towardsCamera = rotation * glm::vec3(0, 0, -1);
    for (Renderer* renderer : m_visible) {
        auto* emitter = ComponentCast<ParticleEmitter>(renderer);
        if (emitter == nullptr || emitter->Particles().empty()) continue;
        if (stream == nullptr) stream = &NextStream();
        for (const ParticleEmitter::Particle& particle : emitter->Particles()) {
            float half = 0.5f * emitter->SizeAt(particle.ageSeconds);
            std::uint32_t color = PackColor(emitter->ColorAt(particle.ageSeconds));
            // Indices count from the start of the shared stream, so the second particle has base 4
            // and the triangles 4, 5, 6 and 4, 6, 7. With size 2 the corners lie 1 unit from the
            // centre along each axis.
            auto base = static_cast<std::uint32_t>(stream->vertices.size());
            const glm::vec3& p = particle.positionWorld;
            stream->vertices.push_back({p - right * half - up * half, towardsCamera, {0, 0}, color});
            stream->vertices.push_back({p + right * half - up * half, towardsCamera, {1, 0}, color});
            stream->vertices.push_back({p + right * half + up * half, towardsCamera, {1, 1}, color});
            stream->vertices.push_back({p - right * half + up * half, towardsCamera, {0, 1}, color});
            stream->indices.insert(stream->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    if (stream == nullptr) return;
    GeometryBatch batch;
    batch.state = DrawState::ForParticles();
    batch.vertices = &stream->vertices;
    batch.indices = &stream->indices;
    batch.indexCount = static_cast<std::uint32_t>(stream->indices.size());
    pass.batches.push_back(batch);
}

}  // namespace engine
