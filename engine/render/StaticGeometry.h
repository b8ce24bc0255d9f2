#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class MeshRenderer;

// Appends a mesh moved into world space by toWorld, in one colour.
void AppendTransformedMesh(const MeshData& mesh, const glm::mat4& toWorld, std::uint32_t colorRgba8,
                           std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices);

// The static mesh renderers merged into one vertex and index list per texture, blend mode
// and ground cell (so that a camera can still skip far parts of a stage). Rebuilt only when
// the set of static renderers, one of their materials or one of their placements changes.
class StaticGeometry {
public:
    // Cells of this many world units on X and Z share a batch.
    static constexpr float kCellSize = 64.0f;

    struct Batch {
        DrawState state;
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        BoundingSphere bounds;
        std::uint64_t cacheId = 0;  // stable slot number from 1
    };

    // Brings the merged geometry up to date with these (active, static) renderers; true when rebuilt.
    bool Update(const std::vector<const MeshRenderer*>& renderers);
    const std::vector<Batch>& Batches() const { return m_batches; }
    // Changes with every rebuild (what the backend's cached copies are checked against).
    std::uint64_t Version() const { return m_version; }

private:
    struct Entry {
        const MeshRenderer* renderer;
        std::uint64_t nodeVersion;
        std::uint64_t materialVersion;
        bool operator==(const Entry&) const = default;
    };

    bool Matches(const std::vector<const MeshRenderer*>& renderers) const;
    void Rebuild(const std::vector<const MeshRenderer*>& renderers);

    std::vector<Entry> m_signature;
    std::vector<Batch> m_batches;
    std::uint64_t m_version = 0;
};

}  // namespace engine
