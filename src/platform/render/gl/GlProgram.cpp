#include "platform/render/gl/GlProgram.hpp"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/Log.hpp"

namespace sl::gfx::gl {
namespace {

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
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
  }
  return "#version 330 core\n";
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::build(std::string_view name, std::string_view vertex, std::string_view fragment,
                    std::string_view defines) {
  const GLuint vs = compile(GL_VERTEX_SHADER, name, vertex, defines);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, name, fragment, defines);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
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
  if (id_) glDeleteProgram(id_);
  id_ = p;
  return true;
}

void Program::set(const char* u, const glm::vec2& v) const {
  glUniform2fv(loc(u), 1, glm::value_ptr(v));
}
void Program::set(const char* u, const glm::vec3& v) const {
  glUniform3fv(loc(u), 1, glm::value_ptr(v));
}
void Program::set(const char* u, const glm::vec4& v) const {
  glUniform4fv(loc(u), 1, glm::value_ptr(v));
}
void Program::set(const char* u, const glm::mat3& m) const {
  glUniformMatrix3fv(loc(u), 1, GL_FALSE, glm::value_ptr(m));
}
void Program::set(const char* u, const glm::mat4& m) const {
  glUniformMatrix4fv(loc(u), 1, GL_FALSE, glm::value_ptr(m));
}

bool checkErrors(const char* where) {
  bool clean = true;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    log::error("render: GL error ", e, " in ", where);
    clean = false;
  }
  return clean;
}

}  // namespace sl::gfx::gl
