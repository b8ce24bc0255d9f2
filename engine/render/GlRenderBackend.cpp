#include "engine/render/GlRenderBackend.h"

#include "engine/render/Texture.h"

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <cstring>

namespace engine {

namespace {

const char* const kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_world = a_position;
    v_normal = a_normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

const char* const kFragmentShader = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float u_lit;
uniform float u_fogged;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform vec3 u_cameraPosition;
out vec4 fragColor;
void main() {
    vec4 color = v_color * texture(u_texture, v_uv);
    if (u_lit > 0.5) {
        float diffuse = max(dot(normalize(v_normal), -u_lightDirection), 0.0);
        color.rgb *= u_ambient + u_lightColor * diffuse;
    }
    if (u_fogged > 0.5) {
        float distance = length(v_world - u_cameraPosition);
        float fog = clamp((distance - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 0.0001), 0.0, 1.0);
        color.rgb = mix(color.rgb, u_fogColor, fog);
    }
    fragColor = color;
}
)";

void UploadPixels(GLuint name, const Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

bool GlRenderBackend::HasCurrentContext() { return SDL_GL_GetCurrentContext() != nullptr; }

GlRenderBackend::GlRenderBackend() : m_program(std::make_unique<GlProgram>(kVertexShader, kFragmentShader)) {
    GLuint program = m_program->Name();
    m_uViewProjection = glGetUniformLocation(program, "u_viewProjection");
    m_uTexture = glGetUniformLocation(program, "u_texture");
    m_uLit = glGetUniformLocation(program, "u_lit");
    m_uFogged = glGetUniformLocation(program, "u_fogged");
    m_uLightDirection = glGetUniformLocation(program, "u_lightDirection");
    m_uLightColor = glGetUniformLocation(program, "u_lightColor");
    m_uAmbient = glGetUniformLocation(program, "u_ambient");
    m_uFogColor = glGetUniformLocation(program, "u_fogColor");
    m_uFogRange = glGetUniformLocation(program, "u_fogRange");
    m_uCameraPosition = glGetUniformLocation(program, "u_cameraPosition");
    SetUpVertexLayout(m_stream);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, m_white.Name());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The GL names go with the slots; the textures that outlive the backend are told to forget it.
GlRenderBackend::~GlRenderBackend() {
    for (auto& [texture, slot] : m_textures) texture->gpuOwner = nullptr;
}

void GlRenderBackend::ReleaseTexture(const Texture& texture) {
    m_textures.erase(&texture);
    texture.gpuOwner = nullptr;
}

void GlRenderBackend::SetUpVertexLayout(Geometry& geometry) {
    glBindVertexArray(geometry.vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, geometry.vertexBuffer.Name());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry.indexBuffer.Name());
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, colorRgba8)));
    glBindVertexArray(0);
}

void GlRenderBackend::Upload(Geometry& geometry, const std::vector<MeshVertex>& vertices,
                             const std::vector<std::uint32_t>& indices) {
    glBindVertexArray(geometry.vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, geometry.vertexBuffer.Name());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
}

GlRenderBackend::Geometry& GlRenderBackend::GeometryFor(const GeometryBatch& batch) {
    if (batch.cacheId == 0) {
        Upload(m_stream, *batch.vertices, *batch.indices);
        return m_stream;
    }
    auto [entry, added] = m_cached.try_emplace(batch.cacheId);
    Geometry& geometry = entry->second;
    if (added) SetUpVertexLayout(geometry);
    if (added || geometry.version != batch.cacheVersion) {
        Upload(geometry, *batch.vertices, *batch.indices);
        geometry.version = batch.cacheVersion;
    }
    glBindVertexArray(geometry.vertexArray.Name());
    return geometry;
}

GLuint GlRenderBackend::TextureName(const Texture* texture) {
    if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) return m_white.Name();
    if (texture->gpuOwner != this) {
        // Held by another backend (an earlier window): that copy is of no use here.
        if (texture->gpuOwner != nullptr) texture->gpuOwner->ReleaseTexture(*texture);
        texture->gpuOwner = this;
    }
    TextureSlot& slot = m_textures[texture];
    if (slot.version != texture->Version()) {
        UploadPixels(slot.name.Name(), *texture);
        slot.version = texture->Version();
    }
    return slot.name.Name();
}

void GlRenderBackend::ApplyState(const DrawState& state) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureName(state.texture));
    glUniform1f(m_uLit, state.lit ? 1.0f : 0.0f);
    glUniform1f(m_uFogged, state.fogged ? 1.0f : 0.0f);
    if (state.depthTested) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(state.depthTested && !state.blended ? GL_TRUE : GL_FALSE);
    if (state.blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (state.cullBackFaces) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void GlRenderBackend::SetLighting(const LightingState& lighting, const glm::vec3& cameraPosition) {
    glUniform3fv(m_uLightDirection, 1, glm::value_ptr(lighting.lightDirectionWorld));
    glUniform3fv(m_uLightColor, 1, glm::value_ptr(lighting.lightColor));
    glUniform3fv(m_uAmbient, 1, glm::value_ptr(lighting.ambientColor));
    glUniform3fv(m_uFogColor, 1, glm::value_ptr(lighting.fogColor));
    // Fog switched off in the scene: a range no distance reaches.
    glm::vec2 range = lighting.fogEnabled ? glm::vec2(lighting.fogStart, lighting.fogEnd) : glm::vec2(1e30f, 2e30f);
    glUniform2fv(m_uFogRange, 1, glm::value_ptr(range));
    glUniform3fv(m_uCameraPosition, 1, glm::value_ptr(cameraPosition));
}

void GlRenderBackend::BeginFrame(glm::ivec2 screenPixels) {
    m_screen = screenPixels;
    m_drawCalls = 0;
    m_triangles = 0;
    glViewport(0, 0, screenPixels.x, screenPixels.y);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(m_program->Name());
    glUniform1i(m_uTexture, 0);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
}

void GlRenderBackend::DrawCameraPass(const CameraPass& pass) {
    glViewport(pass.viewportPixels.x, pass.viewportPixels.y, pass.viewportPixels.z, pass.viewportPixels.w);
    glDepthMask(GL_TRUE);
    glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
    glClear(pass.clearColorBuffer ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    glUniformMatrix4fv(m_uViewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    SetLighting(pass.lighting, pass.cameraPositionWorld);
    for (const GeometryBatch& batch : pass.batches) {
        if (batch.indexCount == 0) continue;
        ApplyState(batch.state);
        GeometryFor(batch);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
        ++m_drawCalls;
        m_triangles += static_cast<int>(batch.indexCount / 3);
    }
    glBindVertexArray(0);
}

void GlRenderBackend::DrawUi(const UiDrawList& list, glm::ivec2 screenPixels) {
    if (list.quads.empty()) return;
    m_uiVertices.clear();
    m_uiIndices.clear();
    for (const UiQuad& quad : list.quads) {
        auto base = static_cast<std::uint32_t>(m_uiVertices.size());
        std::uint32_t color = PackColor(quad.color);
        for (int corner = 0; corner < 4; ++corner) {
            m_uiVertices.push_back({glm::vec3(quad.corners[corner], 0.0f), {0, 0, 1}, quad.uvs[corner], color});
        }
        m_uiIndices.insert(m_uiIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    glViewport(0, 0, screenPixels.x, screenPixels.y);
    glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(screenPixels.x), 0.0f, static_cast<float>(screenPixels.y),
                                  -1.0f, 1.0f);
    glUniformMatrix4fv(m_uViewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
    Upload(m_stream, m_uiVertices, m_uiIndices);
    for (const UiRun& run : SplitUiRuns(list)) {
        // Quads may be mirrored by negative scales, so nothing is culled.
        ApplyState({run.texture, false, false, true, false, false});
        glBindVertexArray(m_stream.vertexArray.Name());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(run.firstQuad * 6 * sizeof(std::uint32_t)));
        ++m_drawCalls;
        m_triangles += static_cast<int>(run.quadCount * 2);
    }
    glBindVertexArray(0);
}

bool GlRenderBackend::ReadFrame(std::vector<std::uint8_t>& rgbaTopDown, glm::ivec2& sizePixels) {
    if (m_screen.x <= 0 || m_screen.y <= 0) return false;
    std::size_t row = static_cast<std::size_t>(m_screen.x) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(m_screen.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_screen.x, m_screen.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgbaTopDown.resize(bottomUp.size());
    for (int y = 0; y < m_screen.y; ++y) {
        std::memcpy(rgbaTopDown.data() + row * static_cast<std::size_t>(m_screen.y - 1 - y),
                    bottomUp.data() + row * static_cast<std::size_t>(y), row);
    }
    // The window's alpha is meaningless for a picture of it.
    for (std::size_t i = 3; i < rgbaTopDown.size(); i += 4) rgbaTopDown[i] = 255;
    sizePixels = m_screen;
    return true;
}

}  // namespace engine
