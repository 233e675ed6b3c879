/*
 * Draws coloured debug lines in at most two draw calls from one vertex buffer. The lines are
 * written to a staging array, uploaded whole and drawn in two ranges, the second with the depth
 * test off. init() must succeed before draw(), which relies on the vertex layout recorded there.
 */
#include "platform/render/gl/LinePass.hpp"

#include <cstdint>

namespace sl::gfx::gl {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Colour is multiplied by alpha here, which pairs with the GL_ONE source factor in draw().
const char* kFragment = R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color.rgb * v_color.a, v_color.a); }
)";

}  // namespace

LinePass::~LinePass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool LinePass::init() {
  // Building first means a failed shader leaves no buffer or vertex array behind.
  if (!program_.build("lines", kVertex, kFragment)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void LinePass::draw(const std::vector<DebugLine>& lines, const CameraState& cam, FrameStats& stats) {
  if (lines.empty()) return;
  staging_.clear();
  GLsizei depthTested = 0;
  // Depth-tested lines first, then the on-top ones, so one buffer serves both draws.
  for (int pass = 0; pass < 2; ++pass) {
    for (const DebugLine& l : lines) {
      if (l.onTop != (pass == 1)) continue;
      for (const glm::vec3& p : {l.a, l.b})
        staging_.insert(staging_.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
    }
    // With three lines, one of them on top, staging_ holds 4 vertices here and 6 at the end, so
    // the second draw starts at 4 and takes 2.
    if (pass == 0) depthTested = GLsizei(staging_.size() / 7);
  }
  const auto total = GLsizei(staging_.size() / 7);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging_.size() * sizeof(float)), staging_.data(), GL_STREAM_DRAW);
  program_.use();
  program_.set("u_viewProj", cam.viewProj);
  glEnable(GL_BLEND);
  // The last two factors leave the target's alpha as it was.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  if (depthTested > 0) {
    glDrawArrays(GL_LINES, 0, depthTested);
    ++stats.drawCalls;
  }
  if (total > depthTested) {
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_LINES, depthTested, total - depthTested);
    glEnable(GL_DEPTH_TEST);
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace sl::gfx::gl
