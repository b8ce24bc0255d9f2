#include "engine/render/StaticGeometry.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/PositionNode.h"

#include <cmath>
#include <map>
#include <tuple>

namespace engine {

void AppendTransformedMesh(const MeshData& mesh, const glm::mat4& toWorld, std::uint32_t colorRgba8,
                           std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    for (const MeshVertex& vertex : mesh.vertices) {
        glm::vec3 normal = normalMatrix * vertex.normal;
        float length = glm::length(normal);
        vertices.push_back({glm::vec3(toWorld * glm::vec4(vertex.position, 1.0f)),
                            length > 0.0f ? normal / length : vertex.normal, vertex.uv, colorRgba8});
    }
    for (std::uint32_t index : mesh.indices) indices.push_back(base + index);
}

bool StaticGeometry::Update(const std::vector<const MeshRenderer*>& renderers) {
    if (m_version != 0 && Matches(renderers)) return false;
    m_signature.clear();
    for (const MeshRenderer* renderer : renderers) {
        m_signature.push_back({renderer, renderer->Node().Version(), renderer->MaterialVersion()});
    }
    Rebuild(renderers);
    return true;
}

bool StaticGeometry::Matches(const std::vector<const MeshRenderer*>& renderers) const {
    // Compared in place: this runs every drawn frame and nearly always matches.
    if (renderers.size() != m_signature.size()) return false;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const MeshRenderer* renderer = renderers[i];
        if (m_signature[i] != Entry{renderer, renderer->Node().Version(), renderer->MaterialVersion()}) return false;
    }
    return true;
}

void StaticGeometry::Rebuild(const std::vector<const MeshRenderer*>& renderers) {
    using Key = std::tuple<const Texture*, bool, int, int>;
    std::map<Key, std::size_t> slots;
    m_batches.clear();
    for (const MeshRenderer* renderer : renderers) {
        BoundingSphere bounds = renderer->WorldBounds();
        Key key{renderer->GetTexture().get(), renderer->IsTransparent(),
                static_cast<int>(std::floor(bounds.centreWorld.x / kCellSize)),
                static_cast<int>(std::floor(bounds.centreWorld.z / kCellSize))};
        auto [slot, added] = slots.try_emplace(key, m_batches.size());
        if (added) {
            Batch batch;
            batch.state = DrawState::ForMesh(std::get<0>(key), std::get<1>(key));
            batch.cacheId = m_batches.size() + 1;
            m_batches.push_back(std::move(batch));
        }
        Batch& batch = m_batches[slot->second];
        AppendTransformedMesh(BuiltInMesh(renderer->Mesh()), renderer->Node().LocalToWorld(),
                              PackColor(renderer->Color()), batch.vertices, batch.indices);
    }
    for (Batch& batch : m_batches) {
        glm::vec3 low(1e30f), high(-1e30f);
        for (const MeshVertex& vertex : batch.vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        batch.bounds = {(low + high) * 0.5f, glm::length(high - low) * 0.5f};
    }
    ++m_version;
}

}  // namespace engine
