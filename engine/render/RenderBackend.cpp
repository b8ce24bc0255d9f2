#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool UiBatcher::Box::Overlaps(const Box& other) const {
    return low.x < other.high.x && other.low.x < high.x && low.y < other.high.y && other.low.y < high.y;
}


// Quads of the group drawn before quad (those after it were not there when it walked).
bool UiBatcher::OverlapsGroupBefore(const Group& group, const Box& box, std::size_t quad) const {
    if (!group.bounds.Overlaps(box)) return false;
    for (std::uint32_t other : group.quads) {
        if (other >= quad) return false;
        if (m_placed[other].box.Overlaps(box)) return true;
    }
    return false;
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

// Where a quad goes among the runs made of the quads before it, as they were then.
UiBatcher::Walk UiBatcher::WalkBack(std::size_t quad, const Box& box, const Texture* texture) const {
    const std::uint32_t count = m_placed[quad].groupsBefore;
    // A plain quad needs no texture: it joins the run drawn last, whatever that run samples.
    if (texture == nullptr) return {count > 0 ? count - 1 : count, count};
    // A textured one walks back over the runs drawn after its candidate run: any quad it
    // overlaps there must stay under it, so the first overlap ends the search.
    for (std::uint32_t g = count; g-- > 0;) {
        const Group& group = m_groups[g];
        const Texture* sampled = group.texturedFrom < quad ? group.texture : nullptr;
        if (sampled == texture || sampled == nullptr) return {g, g + 1};
        if (OverlapsGroupBefore(group, box, quad)) return {count, g};
    }
    return {count, 0};
}

bool UiBatcher::PatchKeepsRuns(const UiDrawList& list) {
    if (list.quads.size() != m_placed.size()) return false;
    m_moved.clear();
    // The moved boxes are taken in at once: a patch that does not keep the runs is batched anew.
    for (const UiDrawList::Span& span : list.patched) {
        for (std::size_t i = span.first; i < std::size_t{span.first} + span.count; ++i) {
            if (i >= list.quads.size() || list.quads[i].texture != m_placed[i].texture) return false;
            Box box = Box::Of(list.quads[i]);
            if (box == m_placed[i].box) continue;
            // A box that is not finite is left out of its run's bounds: only finite moves keep the runs.
            if (m_moved.size() == kMostMovedQuadsKept || !box.Finite() || !m_placed[i].box.Finite()) return false;
            m_moved.push_back(static_cast<std::uint32_t>(i));
            m_placed[i].box = box;
        }
    }
    std::sort(m_moved.begin(), m_moved.end());
    return WalksUnchanged();
}

// Walks again, in order, every quad that moved and every one whose walk met the run of a
// moved quad before it; when each goes where it went, a fresh batching would make these runs.
bool UiBatcher::WalksUnchanged() {
    std::uint32_t highestMovedGroup = 0;
    for (std::size_t k = 0; k < m_moved.size(); ++k) {
        const std::uint32_t quad = m_moved[k];
        if (!WalksAgainTheSame(quad)) return false;
        Placed& placed = m_placed[quad];
        highestMovedGroup = std::max(highestMovedGroup, placed.group);
        Group& group = m_groups[placed.group];
        group.bounds = group.bounds.With(placed.box);  // bounds only ever rule quads out
        const std::size_t end = k + 1 < m_moved.size() ? m_moved[k + 1] : m_placed.size();
        for (std::size_t i = quad + 1; i < end; ++i) {
            if (m_walkLows[i] <= highestMovedGroup && !WalksAgainTheSame(i)) return false;
        }
    }
    return true;
}

bool UiBatcher::WalksAgainTheSame(std::size_t quad) {
    const Placed& placed = m_placed[quad];
    Walk walk = WalkBack(quad, placed.box, placed.texture);
    m_walkLows[quad] = walk.low;
    return walk.group == placed.group;
}

void UiBatcher::BatchAnew(const UiDrawList& list) {
    ++m_batchings;
    m_batched = true;
    m_groupCount = 0;
    m_placed.resize(list.quads.size());
    m_walkLows.resize(list.quads.size());
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
        const UiQuad& quad = list.quads[i];
        Placed& placed = m_placed[i];
        placed = {Box::Of(quad), quad.texture, 0, static_cast<std::uint32_t>(m_groupCount)};
        Walk walk = WalkBack(i, placed.box, quad.texture);
        if (walk.group == m_groupCount) {
            if (m_groupCount == m_groups.size()) m_groups.emplace_back();
            Group& added = m_groups[m_groupCount++];
            added.texture = nullptr;
            added.texturedFrom = kNever;
            added.bounds = placed.box;
            added.quads.clear();
        }
        Group& target = m_groups[walk.group];
        if (target.texture == nullptr && quad.texture != nullptr) {
            target.texture = quad.texture;
            target.texturedFrom = static_cast<std::uint32_t>(i);
        }
        target.bounds = target.bounds.With(placed.box);
        target.quads.push_back(static_cast<std::uint32_t>(i));
        placed.group = walk.group;
        m_walkLows[i] = walk.low;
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
