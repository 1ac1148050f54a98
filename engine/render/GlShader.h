// GlShader: one compiled and linked OpenGL program, with uniform look-ups cached by name.
//
// Sources are written without a #version line; the shader adds "#version 330 core" on desktop GL or
// "#version 300 es" with default precisions on GLES 3, so the same text runs on both. Compile and link
// errors go to the debug log with the program's name. Needs a current GL context (libepoxy).
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace ty {

class GlShader {
  public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    bool Valid() const { return program_ != 0; }
    void Release();
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name);

    void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
    void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
    void Set(const char* name, const Vec2& v) { glUniform2f(Uniform(name), v.x, v.y); }
    void Set(const char* name, const Vec3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, const Vec4& v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const Mat4& m);

  private:
    GLuint program_ = 0;
    std::string name_;
    std::vector<std::pair<const char*, GLint>> uniforms_;  // keyed by the literal's address
};

// True when the current context is OpenGL ES.
bool GlIsEs();

}  // namespace ty
