/*
 * Compiles two shader stages and links them into a GL program. GlProgram builds a GlShader for
 * each stage, links them, and lets them go at the end of its constructor, as the linked program
 * needs neither. A failed compile or link throws with GL's log.
 */
#include "engine/render/GlObjects.h"

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

std::string VersionLine() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

// One compiled shader stage; deleted once linked into the program.
class GlShader {
public:
    GlShader(GLenum stage, const std::string& body) : m_name(glCreateShader(stage)) {
        std::string source = VersionLine() + body;
        const char* text = source.c_str();
        glShaderSource(m_name, 1, &text, nullptr);
        glCompileShader(m_name);
        GLint compiled = GL_FALSE;
        glGetShaderiv(m_name, GL_COMPILE_STATUS, &compiled);
        if (compiled != GL_TRUE) {
            std::string log = InfoLog();
            // A constructor that throws gets no destructor call, so the shader is deleted here,
            // after its log is read.
            glDeleteShader(m_name);
            throw std::runtime_error("shader does not compile: " + log);
        }
    }
    ~GlShader() { glDeleteShader(m_name); }
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    GLuint Name() const { return m_name; }

private:
    std::string InfoLog() const {
        GLint length = 0;
        glGetShaderiv(m_name, GL_INFO_LOG_LENGTH, &length);
        // The length counts the closing zero; at least one zeroed byte keeps the result a valid
        // empty string when there is no log.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(m_name, static_cast<GLsizei>(log.size()), nullptr, log.data());
        return log.data();
    }
    GLuint m_name;
};

}  // namespace

GlProgram::GlProgram(const std::string& vertexBody, const std::string& fragmentBody) {
    GlShader vertex(GL_VERTEX_SHADER, vertexBody);
    GlShader fragment(GL_FRAGMENT_SHADER, fragmentBody);
    m_name = glCreateProgram();
    glAttachShader(m_name, vertex.Name());
    glAttachShader(m_name, fragment.Name());
    glLinkProgram(m_name);
    // GL keeps a deleted shader for as long as it is attached, so detaching lets the two
    // destructors really free them.
    glDetachShader(m_name, vertex.Name());
    glDetachShader(m_name, fragment.Name());
    GLint linked = GL_FALSE;
    glGetProgramiv(m_name, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(m_name, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetProgramInfoLog(m_name, static_cast<GLsizei>(log.size()), nullptr, log.data());
        // The log must be read before the program goes, and the destructor will not run after the
        // throw.
        glDeleteProgram(m_name);
        throw std::runtime_error(std::string("shader program does not link: ") + log.data());
    }
}

GlProgram::~GlProgram() {
    if (m_name != 0) glDeleteProgram(m_name);
}

}  // namespace engine
