/*
 * Merges static mesh renderers into world-space batches. Add and NoteChanged only queue a
 * renderer; Update places each queued one in the batch of its current key, drops empty batches and
 * rebuilds stale ones. m_batches, m_keys and m_stale share one slot index, so they must grow, move
 * and shrink together.
 */
#include "engine/render/StaticGeometry.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/PositionNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AppendTransformedMesh(const MeshData& mesh, const glm::mat4& toWorld, std::uint32_t colorRgba8,
                           std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices) {
    // Mesh indices count from the mesh's own first vertex: with 24 vertices already in the list,
    // index 3 becomes 27.
    auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale:
    // doubling X alone halves a normal's x before it is normalised again.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    for (const MeshVertex& vertex : mesh.vertices) {
        glm::vec3 normal = normalMatrix * vertex.normal;
        float length = glm::length(normal);
        vertices.push_back({glm::vec3(toWorld * glm::vec4(vertex.position, 1.0f)),
                            length > 0.0f ? normal / length : vertex.normal, vertex.uv, colorRgba8});
    }
    for (std::uint32_t index : mesh.indices) indices.push_back(base + index);
}

StaticGeometry::~StaticGeometry() {
    for (auto& [renderer, entry] : m_entries) entry.renderer->JoinStaticGeometry(nullptr);
}

void StaticGeometry::Add(MeshRenderer& renderer) {
    auto [slot, added] = m_entries.try_emplace(&renderer, Entry{&renderer});
    if (!added) return;
    renderer.JoinStaticGeometry(this);
    slot->second.queued = true;
    m_changed.push_back(&renderer);
}

void StaticGeometry::Remove(const Renderer& renderer) {
    auto slot = m_entries.find(&renderer);
    if (slot == m_entries.end()) return;
    Entry& entry = slot->second;
    TakeOut(entry);
    // Update looks up each queued renderer with at(), which throws if its entry is gone.
    if (entry.queued) std::erase(m_changed, &renderer);
    entry.renderer->JoinStaticGeometry(nullptr);
    m_entries.erase(slot);
}

void StaticGeometry::NoteChanged(const MeshRenderer& renderer) {
    auto slot = m_entries.find(&renderer);
    if (slot == m_entries.end() || slot->second.queued) return;
    slot->second.queued = true;
    m_changed.push_back(&renderer);
}

bool StaticGeometry::Update() {
    // A removal queues nothing and only marks its batch stale, so an empty queue does not prove
    // there is no work.
    bool anyStale = std::find(m_stale.begin(), m_stale.end(), true) != m_stale.end();
    if (m_changed.empty() && !anyStale) return false;
    for (const Renderer* renderer : m_changed) Place(m_entries.at(renderer));
    m_changed.clear();
    DropEmptyBatches();
    for (std::size_t i = 0; i < m_batches.size(); ++i) {
        if (m_stale[i]) Rebuild(m_batches[i]);
        m_stale[i] = false;
    }
    return true;
}

StaticGeometry::Key StaticGeometry::KeyOf(const MeshRenderer& renderer) {
    BoundingSphere bounds = renderer.WorldBounds();
    // Rounding down, not towards zero, keeps cells equal in size: x = -1 falls in cell -1 and x =
    // 1 in cell 0.
    return {renderer.GetTexture().get(), renderer.IsTransparent(),
            static_cast<int>(std::floor(bounds.centreWorld.x / kCellSize)),
            static_cast<int>(std::floor(bounds.centreWorld.z / kCellSize))};
}

void StaticGeometry::Place(Entry& entry) {
    entry.queued = false;
    Key key = KeyOf(*entry.renderer);
    if (!entry.placed || entry.key != key) {
        TakeOut(entry);
        m_batches[SlotFor(key)].members.push_back(entry.renderer);
        entry.key = key;
        entry.placed = true;
    }
    // Stale even when the key is unchanged, since a move within the cell or a new colour alters
    // the merged vertices.
    m_stale[SlotFor(key)] = true;
}

void StaticGeometry::TakeOut(const Entry& entry) {
    if (!entry.placed) return;
    // Uses the key stored at placement; the renderer's present texture or position may already
    // give another.
    std::size_t slot = SlotFor(entry.key);
    std::erase(m_batches[slot].members, entry.renderer);
    m_stale[slot] = true;
}

std::size_t StaticGeometry::SlotFor(const Key& key) {
    auto found = std::find(m_keys.begin(), m_keys.end(), key);
    if (found != m_keys.end()) return static_cast<std::size_t>(found - m_keys.begin());
    Batch batch;
    batch.state = DrawState::ForMesh(std::get<0>(key), std::get<1>(key));
    m_batches.push_back(std::move(batch));
    m_keys.push_back(key);
    m_stale.push_back(true);
    return m_batches.size() - 1;
}

// Closes gaps in place, keeping the order. With slots A, empty, C, batch C moves to index 1 and
// its cacheId goes from 3 to 2. New batches start with cacheId 0, so they get their number here
// too.
void StaticGeometry::DropEmptyBatches() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_batches.size(); ++i) {
        if (m_batches[i].members.empty()) continue;
        if (kept != i) {
            m_batches[kept] = std::move(m_batches[i]);
            m_keys[kept] = m_keys[i];
            m_stale[kept] = m_stale[i];
        }
        // The backend keeps uploaded copies by slot: one that changed slot is uploaded again.
        Batch& batch = m_batches[kept];
        if (batch.cacheId != kept + 1) {
            batch.cacheId = kept + 1;
            batch.version = ++m_version;
        }
        ++kept;
    }
    m_batches.resize(kept);
    m_keys.resize(kept);
    m_stale.resize(kept);
}

void StaticGeometry::Rebuild(Batch& batch) {
    batch.vertices.clear();
    batch.indices.clear();
    for (const MeshRenderer* renderer : batch.members) {
        AppendTransformedMesh(BuiltInMesh(renderer->Mesh()), renderer->Node().LocalToWorld(),
                              PackColor(renderer->Color()), batch.vertices, batch.indices);
    }
    // Starts inside out, so the first vertex sets both corners.
    glm::vec3 low(1e30f), high(-1e30f);
    for (const MeshVertex& vertex : batch.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    // Half the box's diagonal reaches its corners: a box of 6 by 8 by 0 gives radius 5.
    batch.bounds = {(low + high) * 0.5f, glm::length(high - low) * 0.5f};
    // One counter serves all batches, so a slot taken over by another batch does not repeat a
    // version.
    batch.version = ++m_version;
}

}  // namespace engine
