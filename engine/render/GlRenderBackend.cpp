/*
 * Draws camera passes and the UI with desktop OpenGL or GLES. A frame runs BeginFrame, then
 * DrawCameraPass for each camera, then DrawUi; ReadFrame copies the picture out. Each batch or UI
 * run goes through ApplyState, which picks a shader variant, a texture and the fixed GL state, and
 * then draws indices from a cached or a streamed vertex array. m_applied and m_pass.serial let
 * repeated states and uniforms be skipped, so code that changes GL state behind them must
 * invalidate them. BeginFrame also spreads warm-up draws over the early frames.
 */
#include "engine/render/GlRenderBackend.h"

#include "engine/render/Texture.h"

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace engine {

namespace {

// The shaders of every variant; the variant's defines come before them.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProjection;
// Every variant puts a vertex at the same depth, so coplanar faces drawn by different variants
// meet as they would with one shader.
invariant gl_Position;
out vec4 v_color;
#ifdef TEXTURED
out vec2 v_uv;
#endif
#ifdef SOME_PLAIN
flat out float v_sampled;  // 0 for the plain quads of a UI run (their normal's z)
#endif
#ifdef LIT
out vec3 v_normal;
#endif
#ifdef FOGGED
out vec3 v_world;
#endif
void main() {
    v_color = a_color;
#ifdef TEXTURED
    v_uv = a_uv;
#endif
#ifdef SOME_PLAIN
    v_sampled = a_normal.z;
#endif
#ifdef LIT
    v_normal = a_normal;
#endif
#ifdef FOGGED
    v_world = a_position;
#endif
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
#ifdef AT_FAR_PLANE
    gl_Position.z = gl_Position.w;
#endif
}
)";

// Both stages get the same defines, so each input here has its output in the vertex shader.
// SOME_PLAIN is tested before TEXTURED because the UI variant sets both. The light direction
// points away from the light, hence the minus. Fog grows linearly over its range: start 10, end 30
// and distance 15 give 0.25, a quarter of the fog colour. The 0.0001 floor avoids a division by
// zero when start and end are equal.
const char* const kFragmentShader = R"(
in vec4 v_color;
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
#ifdef SOME_PLAIN
flat in float v_sampled;
#endif
#ifdef LIT
in vec3 v_normal;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
#endif
#ifdef FOGGED
in vec3 v_world;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform vec3 u_cameraPosition;
#endif
out vec4 fragColor;
void main() {
    vec4 color = v_color;
#ifdef SOME_PLAIN
    color *= v_sampled > 0.5 ? texture(u_texture, v_uv) : vec4(1.0);
#elif defined(TEXTURED)
    color *= texture(u_texture, v_uv);
#endif
#ifdef LIT
    float diffuse = max(dot(normalize(v_normal), -u_lightDirection), 0.0);
    color.rgb *= u_ambient + u_lightColor * diffuse;
#endif
#ifdef FOGGED
    float distance = length(v_world - u_cameraPosition);
    float fog = clamp((distance - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 0.0001), 0.0, 1.0);
    color.rgb = mix(color.rgb, u_fogColor, fog);
#endif
    fragColor = color;
}
)";

// The next smaller level of a mip chain: half the size (at least 1), each pixel the mean of the
// up to 2 × 2 pixels it covers.
std::vector<std::uint8_t> HalfSize(const std::uint8_t* pixels, int width, int height, int channels) {
    // GL fixes the next level's size as half, rounded down, but at least 1: 5 becomes 2, and 1
    // stays 1.
    const int halfWidth = std::max(1, width / 2);
    const int halfHeight = std::max(1, height / 2);
    std::vector<std::uint8_t> half(static_cast<std::size_t>(halfWidth) * halfHeight * channels);
    // Clamps to the last row and column, so a side of one pixel is read twice: a 2 × 1 level of 10
    // and 20 sums 10 + 20 + 10 + 20 = 60 and gives (60 + 2) / 4 = 15.
    auto at = [&](int x, int y, int c) {
        return pixels[(static_cast<std::size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)) * channels + c];
    };
    for (int y = 0; y < halfHeight; ++y) {
        for (int x = 0; x < halfWidth; ++x) {
            for (int c = 0; c < channels; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to the nearest value: a sum of 43 gives 11 rather than 10.
                half[(static_cast<std::size_t>(y) * halfWidth + x) * channels + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

// The smaller levels are made here rather than by the driver: a software driver builds a shader
// for each of its own mipmap passes, on the thread that uploads.
void UploadSmallerLevels(const std::uint8_t* pixels, int width, int height, GLenum internalFormat, GLenum format) {
    // The callers' formats are GL_RED with one byte a pixel and GL_RGBA with four.
    const int channels = format == GL_RED ? 1 : 4;
    std::vector<std::uint8_t> level;
    // Runs until both sides are 1, as a mipmapped texture is incomplete without its last level: 8
    // × 2 gives 4 × 1, 2 × 1 and 1 × 1 as levels 1 to 3. Null pixels make no levels.
    for (int n = 1; pixels != nullptr && (width > 1 || height > 1); ++n) {
        // HalfSize returns a new vector before level is replaced, so pixels may still point into
        // the old one while it is read.
        level = HalfSize(pixels, width, height, channels);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, n, static_cast<GLint>(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE,
                     level.data());
        pixels = level.data();
    }
}

// Applies to the texture bound at the moment. The minifying filter blends between mip levels, so
// it needs the full chain that UploadSmallerLevels makes.
void SetSamplerParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

bool GlRenderBackend::HasCurrentContext() { return SDL_GL_GetCurrentContext() != nullptr; }

GlRenderBackend::GlRenderBackend() {
    // The stream's vertex array keeps this layout; later Stream calls just refill its buffers.
    SetUpVertexLayout(m_stream);
    // One white pixel serves draws without a texture; VariantFor compares against its name to
    // leave sampling out of the shader.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, m_white.Name());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The shader every frame starts with (the UI's, textured): a broken shader shows at once.
    ProgramFor(kTextured | kSomePlain);
}

// The GL names go with the slots; the textures that outlive the backend are told to forget it.
GlRenderBackend::~GlRenderBackend() {
    for (auto& [texture, slot] : m_textures) texture->gpuOwner = nullptr;
}

void GlRenderBackend::ReleaseTexture(const Texture& texture) {
    // Erasing the slot drops its GL texture. With the owner cleared, the next TextureName call
    // takes the texture up again and uploads it afresh.
    m_textures.erase(&texture);
    texture.gpuOwner = nullptr;
}

GlRenderBackend::Program& GlRenderBackend::ProgramFor(unsigned variant) {
    Program& entry = m_programs[variant];
    // An entry whose program failed to build stays empty, so asking again builds again.
    if (entry.program) return entry;
    std::string defines;
    if ((variant & kTextured) != 0) defines += "#define TEXTURED\n";
    if ((variant & kLit) != 0) defines += "#define LIT\n";
    if ((variant & kFogged) != 0) defines += "#define FOGGED\n";
    if ((variant & kAtFarPlane) != 0) defines += "#define AT_FAR_PLANE\n";
    if ((variant & kSomePlain) != 0) defines += "#define SOME_PLAIN\n";
    // GlProgram puts the version line in front of the defines, as GLSL wants it first.
    entry.program = std::make_unique<GlProgram>(defines + kVertexShader, defines + kFragmentShader);
    ++m_builtPrograms;
    const GlProgram& program = *entry.program;
    // A uniform the variant does not use gets location -1, which glUniform calls ignore.
    entry.uViewProjection = program.Uniform("u_viewProjection");
    entry.uLightDirection = program.Uniform("u_lightDirection");
    entry.uLightColor = program.Uniform("u_lightColor");
    entry.uAmbient = program.Uniform("u_ambient");
    entry.uFogColor = program.Uniform("u_fogColor");
    entry.uFogRange = program.Uniform("u_fogRange");
    entry.uCameraPosition = program.Uniform("u_cameraPosition");
    // The sampler's unit is the program's own state, so it is set once here. That needs the
    // program in use, and m_currentProgram must follow, or UseProgram would skip a switch that is
    // due.
    glUseProgram(program.Name());
    glUniform1i(program.Uniform("u_texture"), 0);
    m_currentProgram = program.Name();
    return entry;
}

void GlRenderBackend::UseProgram(unsigned variant) {
    Program& entry = ProgramFor(variant);
    if (entry.program->Name() != m_currentProgram) {
        glUseProgram(entry.program->Name());
        m_currentProgram = entry.program->Name();
    }
    // Uniform values stay with their program, so they are sent once per program and pass: a
    // program used for five batches of a pass gets them with the first, even when other programs
    // draw in between.
    if (entry.uniformsSerial == m_pass.serial) return;
    entry.uniformsSerial = m_pass.serial;
    const LightingState& lighting = m_pass.lighting;
    glUniformMatrix4fv(entry.uViewProjection, 1, GL_FALSE, glm::value_ptr(m_pass.viewProjection));
    if ((variant & kLit) != 0) {
        glUniform3fv(entry.uLightDirection, 1, glm::value_ptr(lighting.lightDirectionWorld));
        glUniform3fv(entry.uLightColor, 1, glm::value_ptr(lighting.lightColor));
        glUniform3fv(entry.uAmbient, 1, glm::value_ptr(lighting.ambientColor));
    }
    if ((variant & kFogged) != 0) {
        glUniform3fv(entry.uFogColor, 1, glm::value_ptr(lighting.fogColor));
        glUniform2f(entry.uFogRange, lighting.fogStart, lighting.fogEnd);
        glUniform3fv(entry.uCameraPosition, 1, glm::value_ptr(m_pass.cameraPosition));
    }
}

void GlRenderBackend::SetUpVertexLayout(Geometry& geometry) {
    // The vertex array records the attribute pointers, the buffer each reads from and the index
    // buffer binding, so a later draw just binds the array. The attribute numbers have to match
    // the locations in kVertexShader.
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
    // Colours are four bytes; normalising turns 0..255 into 0..1 for the shader.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, colorRgba8)));
    // Unbound so that a later index buffer binding cannot land in this vertex array.
    glBindVertexArray(0);
}

void GlRenderBackend::Upload(Geometry& geometry, const std::vector<MeshVertex>& vertices,
                             const std::vector<std::uint32_t>& indices) {
    // Binding the vertex array brings its index buffer with it; the GL_ARRAY_BUFFER binding is not
    // part of it and is set apart.
    glBindVertexArray(geometry.vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, geometry.vertexBuffer.Name());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    m_allocations += 2;
}

std::size_t GlRenderBackend::Stream(const std::vector<MeshVertex>& vertices, const std::uint32_t* indices,
                                    std::size_t indexCount) {
    const std::size_t vertexBytes = vertices.size() * sizeof(MeshVertex);
    const std::size_t indexBytes = indexCount * sizeof(std::uint32_t);
    StreamSpace::Placement placement = m_streamSpace.Append(vertexBytes, indexBytes);
    glBindVertexArray(m_stream.vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, m_stream.vertexBuffer.Name());
    // The null upload reserves the new capacity and drops the old contents; draws already issued
    // keep the data they were given.
    if (placement.vertexBufferGrew) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_streamSpace.VertexCapacityBytes()), nullptr,
                     GL_STREAM_DRAW);
        ++m_allocations;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(placement.vertexOffsetBytes),
                    static_cast<GLsizeiptr>(vertexBytes), vertices.data());
    // No base vertex in GLES 3.0: the indices are moved to where their vertices went.
    const auto base = static_cast<std::uint32_t>(placement.vertexOffsetBytes / sizeof(MeshVertex));
    // Data placed after 20 vertices has base 20, so indices 0, 1, 2 become 20, 21, 22. The offset
    // must be a whole number of vertices for this.
    m_rebased.resize(indexCount);
    for (std::size_t i = 0; i < indexCount; ++i) m_rebased[i] = indices[i] + base;
    if (placement.indexBufferGrew) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_streamSpace.IndexCapacityBytes()), nullptr,
                     GL_STREAM_DRAW);
        ++m_allocations;
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(placement.indexOffsetBytes),
                    static_cast<GLsizeiptr>(indexBytes), m_rebased.data());
    return placement.indexOffsetBytes;
}

std::size_t GlRenderBackend::BindGeometry(const GeometryBatch& batch) {
    // Id 0 marks geometry that is not cached. Just the wanted index range is streamed, with the
    // whole vertex list it may refer to, and the returned offset already points at the first of
    // those indices.
    if (batch.cacheId == 0) return Stream(*batch.vertices, batch.indices->data() + batch.firstIndex, batch.indexCount);
    auto [entry, added] = m_cached.try_emplace(batch.cacheId);
    Geometry& geometry = entry->second;
    if (added) SetUpVertexLayout(geometry);
    // Batches with the same id and version share these buffers, so the upload takes the whole
    // index list and not just this batch's range.
    if (added || geometry.version != batch.cacheVersion) {
        Upload(geometry, *batch.vertices, *batch.indices);
        geometry.version = batch.cacheVersion;
    }
    glBindVertexArray(geometry.vertexArray.Name());
    // glDrawElements takes a byte offset: first index 30 starts at byte 120.
    return static_cast<std::size_t>(batch.firstIndex) * sizeof(std::uint32_t);
}

GLuint GlRenderBackend::TextureName(const Texture* texture) {
    // No texture, or one without area, draws with the white pixel.
    if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) return m_white.Name();
    if (texture->gpuOwner != this) {
        // Held by another backend (an earlier window): that copy is of no use here.
        if (texture->gpuOwner != nullptr) texture->gpuOwner->ReleaseTexture(*texture);
        texture->gpuOwner = this;
    }
    TextureSlot& slot = m_textures[texture];
    if (slot.version != texture->Version()) UploadPixels(slot, *texture);
    return slot.name.Name();
}

// Coverage textures, and white pixels that differ only in alpha, are kept as one channel (a
// quarter of the memory) read back as white with that alpha. Pixels the texture can make again
// are let go once uploaded.
void GlRenderBackend::UploadPixels(TextureSlot& slot, const Texture& texture) {
    const std::vector<std::uint8_t>& source = texture.PixelsForUpload();
    const bool coverage = texture.PixelFormat() == Texture::Format::Coverage8;
    // The scan stops at the first pixel whose red, green or blue is not 255. A coverage texture
    // skips it and keeps true, as it has one channel already.
    bool alphaOnly = true;
    for (std::size_t i = 0; !coverage && i < source.size() && alphaOnly; i += 4) {
        alphaOnly = source[i] == 255 && source[i + 1] == 255 && source[i + 2] == 255;
    }
    std::vector<std::uint8_t> alpha;
    const void* pixels = source.empty() ? nullptr : source.data();
    // The fourth byte of each RGBA pixel is kept: 255, 255, 255, 64 becomes 64.
    if (alphaOnly && !coverage) {
        alpha.resize(source.size() / 4);
        for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = source[i * 4 + 3];
        pixels = alpha.data();
    }
    const GLenum format = alphaOnly ? GL_RED : GL_RGBA;
    glBindTexture(GL_TEXTURE_2D, slot.name.Name());
    // Rows of one-byte pixels need not be a multiple of 4 long: with GL's default alignment a row
    // of 3 would be read as 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New pixels of the same size and kind go into the storage the texture has.
    if (slot.version != 0 && slot.width == texture.Width() && slot.height == texture.Height() &&
        slot.alphaOnly == alphaOnly) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), format, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, texture.Width(), texture.Height(), 0, format,
                     GL_UNSIGNED_BYTE, pixels);
        // A one-channel texture holds its alpha in red; the swizzle makes a sample of it (1, 1, 1,
        // red), so the shader needs no case of its own. Reused storage is of the same kind and
        // keeps the swizzle it has.
        const GLint swizzle[4] = {alphaOnly ? GL_ONE : GL_RED, alphaOnly ? GL_ONE : GL_GREEN,
                                  alphaOnly ? GL_ONE : GL_BLUE, alphaOnly ? GL_RED : GL_ALPHA};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    UploadSmallerLevels(static_cast<const std::uint8_t*>(pixels), texture.Width(), texture.Height(),
                        alphaOnly ? GL_R8 : GL_RGBA8, format);
    SetSamplerParameters();
    // Has to come after the smaller levels are made, since source and pixels may point into the
    // memory this lets go.
    texture.LetPixelsGoIfRemakeable();
    slot.version = texture.Version();
    slot.width = texture.Width();
    slot.height = texture.Height();
    slot.alphaOnly = alphaOnly;
}

void GlRenderBackend::ApplyState(const DrawState& state, unsigned extraVariant) {
    // Texture pixels may change only between frames, so the same state within a pass needs nothing.
    if (m_appliedValid && state == m_applied && extraVariant == m_appliedExtra) return;
    m_applied = state;
    m_appliedExtra = extraVariant;
    m_appliedValid = true;
    SetUpDraw(TextureName(state.texture), state, extraVariant);
}

// Takes fog as an argument rather than from m_pass, so StartWarmUp can ask for variants before a
// pass begins.
unsigned GlRenderBackend::VariantFor(GLuint texture, const DrawState& state, unsigned extraVariant,
                                     bool sceneFog) const {
    unsigned variant = extraVariant;
    // A textured UI run comes in with kSomePlain and gets kTextured | kSomePlain; with the white
    // pixel it ends up with neither.
    if (texture != m_white.Name()) {
        variant |= kTextured;
    } else {
        variant &= ~kSomePlain;  // nothing is sampled at all
    }
    if (state.lit) variant |= kLit;
    // Fog switched off in the scene changes no pixel: the shader without it serves.
    if (state.fogged && sceneFog) variant |= kFogged;
    if (state.atFarPlane) variant |= kAtFarPlane;
    return variant;
}

void GlRenderBackend::SetUpDraw(GLuint texture, const DrawState& state, unsigned extraVariant) {
    const unsigned variant = VariantFor(texture, state, extraVariant, m_pass.lighting.fogEnabled);
    UseProgram(variant);
    if ((variant & kTextured) != 0) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (state.depthTested) {
        glEnable(GL_DEPTH_TEST);
        // The far-plane shader sets z to w, which is depth 1.0, GL's default clear value. GL_LESS
        // would reject it everywhere; GL_LEQUAL lets it through where nothing nearer was drawn.
        glDepthFunc(state.atFarPlane ? GL_LEQUAL : GL_LESS);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Blended surfaces test depth without writing it, so they do not hide what is drawn behind
    // them later.
    glDepthMask(state.depthTested && !state.blended && !state.atFarPlane ? GL_TRUE : GL_FALSE);
    if (state.blended) {
        glEnable(GL_BLEND);
        // Alpha is added up rather than weighted by itself: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75, where GL_SRC_ALPHA would give 0.5.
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

void GlRenderBackend::BeginPass(const glm::mat4& viewProjection, const LightingState& lighting,
                                const glm::vec3& cameraPosition) {
    m_pass.viewProjection = viewProjection;
    m_pass.lighting = lighting;
    m_pass.cameraPosition = cameraPosition;
    // The new serial makes each program take the new uniforms at its next use. Dropping the
    // applied state sends the next ApplyState through UseProgram, even when its state equals the
    // last one of the pass before.
    ++m_pass.serial;
    m_appliedValid = false;
}

void GlRenderBackend::Clear(GLbitfield buffers, const glm::vec4& color) {
    // glClear obeys the depth mask, which a blended or untested draw may have left off. m_applied
    // does not know of this change, so a BeginPass has to come before the next ApplyState.
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(buffers);
    m_cleared = true;
}

void GlRenderBackend::EnsureCleared() {
    if (!m_cleared) Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, {0.0f, 0.0f, 0.0f, 1.0f});
}

// The screen is cleared once a frame: by the first camera, or before the UI when no camera
// draws. Even under a cover that overwrites every pixel: a tiled phone GPU takes the clear as
// leave to skip loading the old picture, which costs more than the clear.
void GlRenderBackend::BeginFrame(glm::ivec2 screenPixels) {
    m_screen = screenPixels;
    m_drawCalls = 0;
    m_triangles = 0;
    m_allocations = 0;
    m_cleared = false;
    m_appliedValid = false;
    m_streamSpace.BeginFrame();
    glViewport(0, 0, screenPixels.x, screenPixels.y);
    // Set once a frame: SetUpDraw switches culling on and off but leaves the winding and the
    // culled side alone.
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    // Every program is linked before the first frame draws; the warm-up draws start with the second.
    if (m_framesBegun++ == 0) StartWarmUp();
    else if (m_warmUpNext < WarmUpDraws().size()) WarmUpSome();
}

// Every draw state the renderer asks for (DrawState's makers), with each kind of texture it
// keeps (none, colour or coverage, power-of-two sized or not: the driver's sampling differs),
// with fog on and off.
const std::vector<GlRenderBackend::WarmUpDraw>& GlRenderBackend::WarmUpDraws() {
    // Built on the first call and kept. Each fog setting gives 5 textures × 2 blend modes + 1 for
    // particles = 11; twice that, plus the sky and 5 UI draws, makes 28. The states hold no
    // texture; its kind is named beside them.
    static const std::vector<WarmUpDraw> draws = [] {
        constexpr WarmTexture kTextures[] = {WarmTexture::None, WarmTexture::Colour, WarmTexture::ColourUneven,
                                             WarmTexture::Coverage, WarmTexture::CoverageUneven};
        std::vector<WarmUpDraw> all;
        for (bool fog : {false, true}) {
            for (WarmTexture texture : kTextures) {
                for (bool blended : {false, true}) all.push_back({DrawState::ForMesh(nullptr, blended), texture, fog, 0});
            }
            all.push_back({DrawState::ForParticles(), WarmTexture::None, fog, 0});
        }
        all.push_back({DrawState::ForSky(), WarmTexture::None, false, 0});
        for (WarmTexture texture : kTextures) {
            all.push_back({DrawState::ForUi(nullptr), texture, false, texture == WarmTexture::None ? 0u : kSomePlain});
        }
        return all;
    }();
    return draws;
}

// A few warm-up draws a frame, of one triangle wholly outside the view: the driver builds
// everything a draw of that state needs, and no pixel changes.
void GlRenderBackend::WarmUpSome() {
    glBindVertexArray(m_warmUp->geometry.vertexArray.Name());
    const std::vector<WarmUpDraw>& draws = WarmUpDraws();
    // m_warmUpNext carries on from frame to frame, so the list is worked off in slices of
    // kWarmUpDrawsPerFrame.
    for (int n = 0; n < kWarmUpDrawsPerFrame && m_warmUpNext < draws.size(); ++n, ++m_warmUpNext) {
        const WarmUpDraw& draw = draws[m_warmUpNext];
        LightingState lighting;
        lighting.fogEnabled = draw.fog;
        // The identity matrix keeps the triangle where MakeWarmUp put it, and the new serial makes
        // real passes send their own uniforms again.
        BeginPass(glm::mat4(1.0f), lighting, glm::vec3(0.0f));
        const GLuint texture = WarmUpTexture(draw.texture);
        SetUpDraw(texture, draw.state, draw.extraVariant);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    // SetUpDraw was called past ApplyState, so m_applied no longer tells what GL has.
    m_appliedValid = false;
    // The warm-up's buffers and textures go after the last draw that reads them.
    if (m_warmUpNext >= draws.size()) m_warmUp.reset();
}

// Every program is linked before the first frame draws; then the driver may drop what it keeps
// for compiling (the software driver's library of built-in functions, several megabytes)
// before any draw makes its per-state code, so the two never take memory at the same time.
// It makes the library again if another program is ever asked for.
void GlRenderBackend::StartWarmUp() {
    m_warmUp = MakeWarmUp();
    for (const WarmUpDraw& draw : WarmUpDraws()) {
        // Draws that share a variant cost one build: ProgramFor links it for the first and returns
        // it for the rest.
        ProgramFor(VariantFor(WarmUpTexture(draw.texture), draw.state, draw.extraVariant, draw.fog));
    }
    // The call exists in GLES, and in desktop GL from 4.1 (41 in epoxy's count) or with this
    // extension; elsewhere it is left out.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) {
        glReleaseShaderCompiler();
    }
}

GLuint GlRenderBackend::WarmUpTexture(WarmTexture texture) const {
    // The array has no entry for None, hence the minus one; MakeWarmUp must fill it in the enum's
    // order.
    return texture == WarmTexture::None ? m_white.Name() : m_warmUp->textures[static_cast<int>(texture) - 1].Name();
}

std::unique_ptr<GlRenderBackend::WarmUp> GlRenderBackend::MakeWarmUp() {
    auto warmUp = std::make_unique<WarmUp>();
    SetUpVertexLayout(warmUp->geometry);
    // Right of the view in clip space: clipped away whole.
    const std::vector<MeshVertex> vertices{{{2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f}, 0xffffffffu},
                                           {{3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f}, 0xffffffffu},
                                           {{2.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f}, 0xffffffffu}};
    const std::vector<std::uint32_t> indices{0, 1, 2};
    glBindVertexArray(warmUp->geometry.vertexArray.Name());
    glBindBuffer(GL_ARRAY_BUFFER, warmUp->geometry.vertexBuffer.Name());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, warmUp->geometry.indexBuffer.Name());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    // Textures of each kind the renderer keeps, with the same storage and sampling.
    const Texture textures[] = {Texture(2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 128)),
                                Texture(3, 3, std::vector<std::uint8_t>(3 * 3 * 4, 128)),
                                Texture(2, 2, std::vector<std::uint8_t>(2 * 2, 128), Texture::Format::Coverage8),
                                Texture(3, 3, std::vector<std::uint8_t>(3 * 3, 128), Texture::Format::Coverage8)};
    // The pixels are 128 and not 255, because white ones would be taken for alpha only and the
    // colour kinds would not be made. Each upload goes into a local slot rather than m_textures,
    // whose pointer keys would outlive these local textures.
    for (std::size_t i = 0; i < std::size(textures); ++i) {
        TextureSlot slot;
        UploadPixels(slot, textures[i]);
        warmUp->textures[i] = std::move(slot.name);
    }
    return warmUp;
}

void GlRenderBackend::DrawCameraPass(const CameraPass& pass) {
    glViewport(pass.viewportPixels.x, pass.viewportPixels.y, pass.viewportPixels.z, pass.viewportPixels.w);
    GLbitfield buffers = GL_DEPTH_BUFFER_BIT;
    // Depth is cleared for each pass, so a later camera draws over an earlier one whatever their
    // distances. Colour is kept when the pass asks for that, unless nothing has cleared the screen
    // yet in this frame.
    if (pass.clearColorBuffer || !m_cleared) buffers |= GL_COLOR_BUFFER_BIT;
    Clear(buffers, pass.clearColor);
    BeginPass(pass.viewProjection, pass.lighting, pass.cameraPositionWorld);
    for (const GeometryBatch& batch : pass.batches) {
        if (batch.indexCount == 0) continue;
        ApplyState(batch.state);
        // Leaves the batch's vertex array bound for the draw below.
        const std::size_t offset = BindGeometry(batch);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(offset));
        ++m_drawCalls;
        m_triangles += static_cast<int>(batch.indexCount / 3);
    }
    glBindVertexArray(0);
}

void GlRenderBackend::DrawUi(const UiDrawList& list, glm::ivec2 screenPixels) {
    // Comes before the early return, so a frame without cameras or UI quads still shows black and
    // not old contents.
    EnsureCleared();
    if (list.quads.empty()) return;
    const std::vector<UiRun>& runs = m_uiBatcher.Batch(list);
    m_uiVertices.clear();
    m_uiIndices.clear();
    // Quads go out in the batcher's order, so those of one run lie side by side and a single draw
    // covers them.
    for (std::uint32_t index : m_uiBatcher.Order()) {
        const UiQuad& quad = list.quads[index];
        auto base = static_cast<std::uint32_t>(m_uiVertices.size());
        std::uint32_t color = PackColor(quad.color);
        // The normal's z tells the shader of a run whether the quad samples the run's texture.
        glm::vec3 normal(0.0f, 0.0f, quad.texture != nullptr ? 1.0f : 0.0f);
        for (int corner = 0; corner < 4; ++corner) {
            m_uiVertices.push_back({glm::vec3(quad.corners[corner], 0.0f), normal, quad.uvs[corner], color});
        }
        // Two triangles share the quad's first and third corner: the second quad has base 4 and
        // indices 4, 5, 6 and 4, 6, 7.
        m_uiIndices.insert(m_uiIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    glViewport(0, 0, screenPixels.x, screenPixels.y);
    // One unit is one pixel, with the origin at the bottom left; the quads sit at z 0, inside the
    // -1..1 range.
    BeginPass(glm::ortho(0.0f, static_cast<float>(screenPixels.x), 0.0f, static_cast<float>(screenPixels.y), -1.0f, 1.0f),
              LightingState{}, glm::vec3(0.0f));
    // One upload serves the whole list; its vertex array stays bound while ApplyState changes
    // textures and programs between the runs.
    const std::size_t offset = Stream(m_uiVertices, m_uiIndices.data(), m_uiIndices.size());
    for (const UiRun& run : runs) {
        ApplyState(DrawState::ForUi(run.texture), run.texture != nullptr ? kSomePlain : 0u);
        // A quad is 6 indices of 4 bytes: a run that starts at quad 3 begins 72 bytes after the
        // streamed offset.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(offset + run.firstQuad * 6 * sizeof(std::uint32_t)));
        ++m_drawCalls;
        m_triangles += static_cast<int>(run.quadCount * 2);
    }
    glBindVertexArray(0);
}

bool GlRenderBackend::ReadFrame(std::vector<std::uint8_t>& rgbaTopDown, glm::ivec2& sizePixels) {
    // Without a frame size there is nothing to read, and the outputs stay untouched.
    if (m_screen.x <= 0 || m_screen.y <= 0) return false;
    std::size_t row = static_cast<std::size_t>(m_screen.x) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(m_screen.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_screen.x, m_screen.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgbaTopDown.resize(bottomUp.size());
    // GL gives rows from the bottom up: with a height of 3, row 0 goes to row 2 and row 2 to row
    // 0.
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
