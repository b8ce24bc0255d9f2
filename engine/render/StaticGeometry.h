#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {

class MeshRenderer;

// Appends a mesh moved into world space by toWorld, in one colour.
void AppendTransformedMesh(const MeshData& mesh, const glm::mat4& toWorld, std::uint32_t colorRgba8,
                           std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices);

// The static mesh renderers merged into one vertex and index list per texture, blend mode
// and ground cell (so that a camera can still skip far parts of a stage). Its renderers tell
// it when they move or change, so a frame in which none did costs nothing per renderer, and
// only the batches of those that did are built again.
class StaticGeometry {
public:
    // Cells of this many world units on X and Z share a batch.
    static constexpr float kCellSize = 64.0f;

    struct Batch {
        DrawState state;
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        BoundingSphere bounds;
        std::uint64_t cacheId = 0;                 // the slot number from 1
        std::uint64_t version = 0;                 // moves on whenever the batch is built again or changes slot
        std::vector<const MeshRenderer*> members;  // in the order they joined
    };

    StaticGeometry() = default;
    // Its renderers stop telling it of their changes.
    ~StaticGeometry();
    StaticGeometry(const StaticGeometry&) = delete;
    StaticGeometry& operator=(const StaticGeometry&) = delete;

    // A static renderer, active and enabled, joins; it is merged at the next Update.
    void Add(MeshRenderer& renderer);
    // It leaves (nothing when it is not a member).
    void Remove(const Renderer& renderer);
    // A member moved or changed its material.
    void NoteChanged(const MeshRenderer& renderer);
    // Builds the batches of the members that changed; true when anything was built.
    bool Update();

    const std::vector<Batch>& Batches() const { return m_batches; }
    std::size_t RendererCount() const { return m_entries.size(); }

private:
    using Key = std::tuple<const Texture*, bool, int, int>;
    struct Entry {
        MeshRenderer* renderer;
        Key key{};
        bool placed = false;  // in the batch of key
        bool queued = false;  // in m_changed
    };

    static Key KeyOf(const MeshRenderer& renderer);
    void Place(Entry& entry);
    void TakeOut(const Entry& entry);
    std::size_t SlotFor(const Key& key);  // the batch of key, made when missing
    void DropEmptyBatches();
    void Rebuild(Batch& batch);

    std::unordered_map<const Renderer*, Entry> m_entries;
    std::vector<const Renderer*> m_changed;
    std::vector<Batch> m_batches;
    std::vector<Key> m_keys;    // of each batch
    std::vector<bool> m_stale;  // batches to build again
    std::uint64_t m_version = 0;
};

}  // namespace engine
