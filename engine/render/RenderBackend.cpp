#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool UiBatcher::Box::Overlaps(const Box& other) const {
    return low.x < other.high.x && other.low.x < high.x && low.y < other.high.y && other.low.y < high.y;
}

bool UiBatcher::OverlapsGroup(const Group& group, const Box& box) const {
    if (!group.bounds.Overlaps(box)) return false;
    return std::any_of(group.quads.begin(), group.quads.end(),
                       [&](std::uint32_t quad) { return m_boxes[quad].Overlaps(box); });
}

bool UiBatcher::Box::Finite() const {
    return std::isfinite(low.x) && std::isfinite(low.y) && std::isfinite(high.x) && std::isfinite(high.y);
}

UiBatcher::Box UiBatcher::Box::Of(const UiQuad& quad) {
    const glm::vec2* c = quad.corners;
    return {glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3])), glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]))};
}

const std::vector<UiRun>& UiBatcher::Batch(const UiDrawList& list) {
    bool kept = m_batched && list.revision != 0 &&
                (list.revision == m_revision || (list.patchOf != 0 && list.patchOf == m_revision && PatchKeepsRuns(list)));
    if (!kept) BatchAnew(list);
    m_revision = list.revision;
    return m_runs;
}

bool UiBatcher::PatchKeepsRuns(const UiDrawList& list) {
    if (list.quads.size() != m_boxes.size()) return false;
    m_moved.clear();
    for (const UiDrawList::Span& span : list.patched) {
        for (std::size_t i = span.first; i < std::size_t{span.first} + span.count; ++i) {
            if (i >= list.quads.size() || list.quads[i].texture != m_textures[i]) return false;
            Box box = Box::Of(list.quads[i]);
            if (box == m_boxes[i]) continue;
            // A box that is not finite is left out of its run's bounds: only finite moves keep the runs.
            if (m_moved.size() == kMostMovedQuadsKept || !box.Finite() || !m_boxes[i].Finite()) return false;
            m_moved.push_back({i, box});
        }
    }
    m_movedFlags.assign(m_boxes.size(), 0);
    for (const Move& move : m_moved) m_movedFlags[move.quad] = 1;
    bool same = std::all_of(m_moved.begin(), m_moved.end(), [this](const Move& move) { return OverlapsAsBefore(move); }) &&
                MovedPairsOverlapAsBefore();
    if (!same) return false;
    for (const Move& move : m_moved) m_boxes[move.quad] = move.to;
    return true;
}

// Against every quad that stayed (the moved ones are compared pair by pair).
bool UiBatcher::OverlapsAsBefore(const Move& move) const {
    const Box& before = m_boxes[move.quad];
    Box either{glm::min(before.low, move.to.low), glm::max(before.high, move.to.high)};
    for (std::size_t other = 0; other < m_boxes.size(); ++other) {
        const Box& box = m_boxes[other];
        // What lies clear of both places overlaps neither.
        if (!either.Overlaps(box) || m_movedFlags[other] != 0) continue;
        if (move.to.Overlaps(box) != before.Overlaps(box)) return false;
    }
    return true;
}

bool UiBatcher::MovedPairsOverlapAsBefore() const {
    for (std::size_t a = 0; a < m_moved.size(); ++a) {
        for (std::size_t b = a + 1; b < m_moved.size(); ++b) {
            const Move& first = m_moved[a];
            const Move& second = m_moved[b];
            if (first.to.Overlaps(second.to) != m_boxes[first.quad].Overlaps(m_boxes[second.quad])) return false;
        }
    }
    return true;
}

void UiBatcher::BatchAnew(const UiDrawList& list) {
    ++m_batchings;
    m_batched = true;
    m_groupCount = 0;
    m_boxes.resize(list.quads.size());
    m_textures.resize(list.quads.size());
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
        const UiQuad& quad = list.quads[i];
        const Box box = Box::Of(quad);
        m_boxes[i] = box;
        m_textures[i] = quad.texture;
        // A plain quad needs no texture: it joins the run drawn last, whatever that run samples.
        // A textured one walks back over the runs drawn after its candidate run: any quad it
        // overlaps there must stay under it, so the first overlap ends the search.
        Group* target = nullptr;
        if (quad.texture == nullptr && m_groupCount > 0) target = &m_groups[m_groupCount - 1];
        for (std::size_t g = m_groupCount; target == nullptr && g-- > 0;) {
            if (m_groups[g].texture == quad.texture || m_groups[g].texture == nullptr) {
                target = &m_groups[g];
                target->texture = quad.texture;
            } else if (OverlapsGroup(m_groups[g], box)) {
                break;
            }
        }
        if (target == nullptr) {
            if (m_groupCount == m_groups.size()) m_groups.emplace_back();
            target = &m_groups[m_groupCount++];
            target->texture = quad.texture;
            target->bounds = box;
            target->quads.clear();
        }
        target->bounds = {glm::min(target->bounds.low, box.low), glm::max(target->bounds.high, box.high)};
        target->quads.push_back(static_cast<std::uint32_t>(i));
    }
    m_order.clear();
    m_runs.clear();
    for (std::size_t g = 0; g < m_groupCount; ++g) {
        const Group& group = m_groups[g];
        m_runs.push_back({group.texture, m_order.size(), group.quads.size()});
        m_order.insert(m_order.end(), group.quads.begin(), group.quads.end());
    }
}

bool StreamSpace::Grow(std::size_t needed, std::size_t& capacity) {
    if (needed <= capacity) return false;
    capacity = std::max(needed, capacity * 2);
    return true;
}

StreamSpace::Placement StreamSpace::Append(std::size_t vertexBytes, std::size_t indexBytes) {
    Placement placement{m_vertexUsed, m_indexUsed, Grow(m_vertexUsed + vertexBytes, m_vertexCapacity),
                        Grow(m_indexUsed + indexBytes, m_indexCapacity)};
    m_vertexUsed += vertexBytes;
    m_indexUsed += indexBytes;
    return placement;
}

void HeadlessRenderBackend::BeginFrame(glm::ivec2) {
    m_drawCalls = 0;
    m_triangles = 0;
    m_allocations = 0;
    m_stream.BeginFrame();
}

void HeadlessRenderBackend::CountStream(std::size_t vertexBytes, std::size_t indexBytes) {
    StreamSpace::Placement placement = m_stream.Append(vertexBytes, indexBytes);
    m_allocations += (placement.vertexBufferGrew ? 1 : 0) + (placement.indexBufferGrew ? 1 : 0);
}

void HeadlessRenderBackend::DrawCameraPass(const CameraPass& pass) {
    for (const GeometryBatch& batch : pass.batches) {
        if (batch.indexCount == 0) continue;
        if (batch.cacheId == 0) {
            CountStream(batch.vertices->size() * sizeof(MeshVertex), batch.indexCount * sizeof(std::uint32_t));
        } else {
            auto [entry, added] = m_cachedVersions.try_emplace(batch.cacheId, batch.cacheVersion);
            if (added || entry->second != batch.cacheVersion) m_allocations += 2;
            entry->second = batch.cacheVersion;
        }
        ++m_drawCalls;
        m_triangles += static_cast<int>(batch.indexCount / 3);
    }
}

void HeadlessRenderBackend::DrawUi(const UiDrawList& list, glm::ivec2) {
    if (list.quads.empty()) return;
    m_drawCalls += static_cast<int>(m_ui.Batch(list).size());
    m_triangles += static_cast<int>(list.quads.size() * 2);
    CountStream(list.quads.size() * 4 * sizeof(MeshVertex), list.quads.size() * 6 * sizeof(std::uint32_t));
}

}  // namespace engine
