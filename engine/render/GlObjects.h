#pragma once

#include <epoxy/gl.h>

#include <string>
#include <utility>

namespace engine {

// Small owners of GL objects: each creates its object and deletes it when it goes. They
// must live and die while their context is current.
template <typename Traits>
class GlObject {
public:
    GlObject() { Traits::Create(m_name); }
    ~GlObject() {
        if (m_name != 0) Traits::Destroy(m_name);
    }
    GlObject(GlObject&& other) noexcept : m_name(std::exchange(other.m_name, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            if (m_name != 0) Traits::Destroy(m_name);
            m_name = std::exchange(other.m_name, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    GLuint Name() const { return m_name; }

private:
    GLuint m_name = 0;
};

struct GlBufferTraits {
    static void Create(GLuint& name) { glGenBuffers(1, &name); }
    static void Destroy(GLuint name) { glDeleteBuffers(1, &name); }
};
struct GlVertexArrayTraits {
    static void Create(GLuint& name) { glGenVertexArrays(1, &name); }
    static void Destroy(GLuint name) { glDeleteVertexArrays(1, &name); }
};
struct GlTextureTraits {
    static void Create(GLuint& name) { glGenTextures(1, &name); }
    static void Destroy(GLuint name) { glDeleteTextures(1, &name); }
};

using GlBuffer = GlObject<GlBufferTraits>;
using GlVertexArray = GlObject<GlVertexArrayTraits>;
using GlTexture = GlObject<GlTextureTraits>;

// A linked shader program. The sources are the shader bodies; the version line for the
// current context (GLSL ES 3.00 or GLSL 3.30 core) is put in front of them.
class GlProgram {
public:
    // Throws std::runtime_error with the compiler's or linker's log.
    GlProgram(const std::string& vertexBody, const std::string& fragmentBody);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Name() const { return m_name; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_name, name); }

private:
    GLuint m_name = 0;
};

}  // namespace engine
