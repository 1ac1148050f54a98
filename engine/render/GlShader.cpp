/*
 * Compiles a vertex and a fragment source, links them into one program and remembers uniform
 * locations. Build comes first, then Use, then the Set calls, since glUniform writes to whichever
 * program is in use.
 */
#include "engine/render/GlShader.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace ty {

bool GlIsEs() {
    return !epoxy_is_desktop_gl();
}

namespace {

// Returns 0 on failure, after logging the driver's message, so the caller can test the id alone.
GLuint Compile(std::string_view name, GLenum kind, std::string_view source) {
    const char* header = GlIsEs() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    "precision highp sampler2DShadow;\n"
                                  : "#version 330 core\n";
    // The header goes in as a string of its own because #version must come before any other code.
    // Explicit lengths are needed since a string_view need not end in a null character.
    const GLchar* parts[2] = {header, source.data()};
    const GLint lengths[2] = {GLint(std::char_traits<char>::length(header)), GLint(source.size())};
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("shader '{}': the {} stage does not compile: {}", name,
                   kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShader::~GlShader() {
    Release();
}

// Locations belong to one program, so the cache is emptied with it. With the id back at 0, a
// second call deletes nothing.
void GlShader::Release() {
    if (program_)
        glDeleteProgram(program_);
    program_ = 0;
    uniforms_.clear();
}

bool GlShader::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    name_ = name;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked here; GL frees it once the program it is attached to goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("shader '{}' does not link: {}", name, log);
        glDeleteProgram(program);
        return false;
    }
    // Set only after a successful link, so a failed build leaves program_ as it was.
    program_ = program;
    return true;
}

GLint GlShader::Uniform(const char* name) {
    for (const auto& [key, location] : uniforms_) {
        // Compares pointers, not text. A location of -1 is cached too, so an absent uniform is
        // asked for once, and GL ignores writes to -1.
        if (key == name)
            return location;
    }
    GLint location = glGetUniformLocation(program_, name);
    uniforms_.emplace_back(name, location);
    return location;
}

void GlShader::Set(const char* name, const Mat4& m) {
    // GL_FALSE means no transpose: glm stores matrices by column, as GL reads them.
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace ty
