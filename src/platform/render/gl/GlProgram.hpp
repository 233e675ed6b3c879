#pragma once
// Shader programs from embedded GLSL written in the common subset of GLSL 330 core and
// GLSL ES 300: the sources carry no #version line, the header for the running context
// is prepended at load time.
#include <epoxy/gl.h>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace sl::gfx::gl {

/// "#version ..." plus precision lines for the current context (desktop core or ES).
std::string glslHeader();

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  /// Compiles and links; on failure logs the driver's message with `name` and returns false.
  /// `defines` ("#define SHADOWS\n" ...) goes after the version header: variants instead of
  /// branches, because software rasterisers run both sides of every branch.
  bool build(std::string_view name, std::string_view vertex, std::string_view fragment, std::string_view defines = {});
  void use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }
  /// Uniform location (cached by the driver; -1 when the shader optimised it away).
  GLint loc(const char* uniform) const { return glGetUniformLocation(id_, uniform); }

  void set(const char* u, float v) const { glUniform1f(loc(u), v); }
  void set(const char* u, int v) const { glUniform1i(loc(u), v); }
  void set(const char* u, const glm::vec2& v) const;
  void set(const char* u, const glm::vec3& v) const;
  void set(const char* u, const glm::vec4& v) const;
  void set(const char* u, const glm::mat3& m) const;
  void set(const char* u, const glm::mat4& m) const;

 private:
  GLuint id_ = 0;
};

/// Logs and clears pending GL errors; true when there were none. Debug builds call it after passes.
bool checkErrors(const char* where);

}  // namespace sl::gfx::gl
