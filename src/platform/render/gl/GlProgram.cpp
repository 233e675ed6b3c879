/*
 * Builds GL programs from GLSL bodies and sets their uniforms. Outside the browser, build() first
 * looks for a linked binary under a key made from driver and sources; on a miss it compiles both
 * stages, links them and stores the result for the next launch. A new program replaces the held
 * one only after it has linked, so a failed rebuild leaves the previous program usable.
 */
#include "platform/render/gl/GlProgram.hpp"

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/render/LaunchClock.hpp"
#include "platform/render/RenderCache.hpp"

namespace sl::gfx::gl {
namespace {

// Returns 0 after logging on failure. The header comes first because #version must precede
// everything but comments and blank space, and the defines follow it so that they reach the whole
// body.
GLuint compile(GLenum type, std::string_view name, std::string_view body, std::string_view defines) {
  const std::string source = glslHeader() + std::string(defines) + std::string(body);
  const GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed char, so an empty log still prints as a terminated string.
    std::vector<char> msg(std::size_t(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, msg.data());
    log::error("render: ", name, (type == GL_VERTEX_SHADER ? " vertex" : " fragment"), " shader: ", msg.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::string glslHeader() {
  if (!epoxy_is_desktop_gl()) {
    // GLSL ES gives sampler2DShadow no default precision, nor floats in fragment shaders, so these
    // lines are required there.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
  }
  return "#version 330 core\n";
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

#ifndef __EMSCRIPTEN__
namespace {
// Linked programs are kept on disk where the driver can hand them out (GL_ARB_get_program_binary):
// a later launch loads them instead of compiling. The key holds the driver and the sources, and
// a driver that refuses an old binary (updated since) gets the program compiled again.
bool binariesAvailable() {
  // Worked out once per process, so the first call needs a current context. The cache folder is
  // checked again on each call.
  static const bool ok = [] {
    if (!epoxy_is_desktop_gl() || (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")))
      return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
  }();
  return ok && !cache::folder().empty();
}

std::uint64_t programKey(std::string_view vertex, std::string_view fragment, std::string_view defines) {
  cache::Hasher h;
  // Changing this text changes every key, so earlier entries are no longer found.
  h.text("program 1");
  for (GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
    const auto* s = reinterpret_cast<const char*>(glGetString(e));
    h.text(s ? s : "");
  }
  return h.text(glslHeader()).text(defines).text(vertex).text(fragment).done();
}

GLuint loadBinary(std::uint64_t key) {
  auto payload = cache::load("program", key);
  // A payload is the format enum followed by the driver's bytes, as storeBinary() writes it; one
  // with no bytes after the enum counts as a miss.
  if (!payload || payload->size() <= sizeof(GLenum)) return 0;
  GLenum format = 0;
  std::memcpy(&format, payload->data(), sizeof format);
  const GLuint p = glCreateProgram();
  glProgramBinary(p, format, payload->data() + sizeof format, GLsizei(payload->size() - sizeof format));
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  // A refused binary can raise a GL error. Draining it here keeps an ordinary cache miss from
  // showing up in a later checkErrors().
  while (glGetError() != GL_NO_ERROR) {
  }
  if (ok) return p;
  glDeleteProgram(p);
  return 0;
}

void storeBinary(GLuint p, std::uint64_t key) {
  GLint length = 0;
  glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::vector<std::uint8_t> payload(sizeof(GLenum) + std::size_t(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(p, length, &written, &format, payload.data() + sizeof format);
  if (written <= 0) return;
  std::memcpy(payload.data(), &format, sizeof format);
  // The driver may write fewer bytes than it announced, so the unused tail is cut off.
  payload.resize(sizeof format + std::size_t(written));
  cache::store("program", key, payload);
}
}  // namespace
#endif

bool Program::build(std::string_view name, std::string_view vertex, std::string_view fragment,
                    std::string_view defines) {
#ifndef __EMSCRIPTEN__
  const bool binaries = binariesAvailable();
  const std::uint64_t key = binaries ? programKey(vertex, fragment, defines) : 0;
  if (binaries) {
    if (const GLuint p = loadBinary(key)) {
      if (id_) glDeleteProgram(id_);
      id_ = p;
      return true;
    }
  }
#endif
  launch::Scope timing("shader program");
  const GLuint vs = compile(GL_VERTEX_SHADER, name, vertex, defines);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, name, fragment, defines);
  // Both stages are compiled before this test, so one attempt logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
#ifndef __EMSCRIPTEN__
  // The hint takes effect at link time, so it has to be set before glLinkProgram.
  if (binaries) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
  glLinkProgram(p);
  // Attached shaders are only flagged here; GL frees them once the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> msg(std::size_t(len > 1 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, msg.data());
    log::error("render: ", name, " link: ", msg.data());
    glDeleteProgram(p);
    return false;
  }
#ifndef __EMSCRIPTEN__
  if (binaries) storeBinary(p, key);
#endif
  if (id_) glDeleteProgram(id_);
  id_ = p;
  return true;
}

// glUniform calls write to the program in use, so call use() before any of these setters. A
// location of -1 is silently ignored, which lets callers set uniforms that a variant lacks.
void Program::set(const char* u, const glm::vec2& v) const {
  glUniform2fv(loc(u), 1, glm::value_ptr(v));
}
void Program::set(const char* u, const glm::vec3& v) const {
  glUniform3fv(loc(u), 1, glm::value_ptr(v));
}
void Program::set(const char* u, const glm::vec4& v) const {
  glUniform4fv(loc(u), 1, glm::value_ptr(v));
}
// No transpose, since glm and GL both store matrices by column.
void Program::set(const char* u, const glm::mat3& m) const {
  glUniformMatrix3fv(loc(u), 1, GL_FALSE, glm::value_ptr(m));
}
void Program::set(const char* u, const glm::mat4& m) const {
  glUniformMatrix4fv(loc(u), 1, GL_FALSE, glm::value_ptr(m));
}

bool checkErrors(const char* where) {
  bool clean = true;
  // glGetError hands back one flag per call, so it is repeated until none is left.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    log::error("render: GL error ", e, " in ", where);
    clean = false;
  }
  return clean;
}

}  // namespace sl::gfx::gl
