/*
 * Builds shader programs and hands out fresh GL names wrapped in the owner types of the header.
 * The delete functions are the template arguments of those types, so each name is released by the
 * call that matches its kind. Everything here talks to GL, an owner's destructor included, and so
 * needs a current context.
 */
#include "app/desktop/Gl.hpp"

#include <stdexcept>

namespace zb::desktop {
namespace {

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // The log has to be read before the shader is deleted; text beyond the buffer is cut off.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader: ") + log);
    }
    return shader;
}

}  // namespace

GLuint linkProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps a shader alive while it is attached, so from here the program alone holds both, and
    // deleting it frees them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("program: ") + log);
    }
    return program;
}

void deleteBuffer(GLuint n) { glDeleteBuffers(1, &n); }
void deleteVertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
void deleteTexture(GLuint n) { glDeleteTextures(1, &n); }
void deleteProgram(GLuint n) { glDeleteProgram(n); }
void deleteQuery(GLuint n) { glDeleteQueries(1, &n); }

Buffer makeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return Buffer(n);
}
VertexArray makeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return VertexArray(n);
}
TextureName makeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return TextureName(n);
}

Query makeQuery() {
    GLuint n = 0;
    glGenQueries(1, &n);
    return Query(n);
}

}  // namespace zb::desktop
